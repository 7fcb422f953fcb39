#pragma once

// The count sheet of one stocktake: a row per line the service put on it,
// with what the system expects and a "Counted" field. Counts are saved as
// the user types, two seconds after the last valid entry (count_queue.h);
// "Complete", offered only to a user who may adjust stock (the others' counts
// wait for one who may), saves what is pending first and completes only when
// that save went through, under one client UUID until it is done; after a
// failed completion the sheet reads the stocktake again. After a save whose
// answer was lost, the lines are read back before counts show as saved.
// Leaving sends what is pending and asks when some of it could not be sent.
//
//     navigator->push(new StockCountScreen(scope, take.id, take.takeNo));
//
// Object names: "stockCountScreen", "countSearch", "countHelp", "countSheet"
// (its field "counted"), "completeStocktake", "countWaits", "countLoading", "countFailed".

#include "services/stock/count_queue.h"
#include "services/stock/count_sheet.h"
#include "services/stock/stocktake_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <chrono>

class QToolButton;

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class LineTable;
class LoadStack;
} // namespace tandivo::ui

namespace tandivo::stock {

class CountSheetView;

class StockCountScreen : public QWidget
{
    Q_OBJECT
public:
    StockCountScreen(AppScope &scope, QString id, QString takeNo, QWidget *parent = nullptr);

    // Tests shorten the pause before a save.
    void setSaveDelay(std::chrono::milliseconds delay);

    QCoro::Task<> load();
    QCoro::Task<> complete();

    bool isLoading() const { return m_loading; }
    bool isCompleting() const { return m_completing; }
    const QList<CountRow> &rows() const;
    const CountQueue &queue() const { return *m_queue; }
    ui::LineTable *table() const;

private:
    QCoro::Task<bool> askToLeave();
    // What the service holds, shown as saved; fields keep what they show.
    QCoro::Task<> readBack();

    AppScope &m_scope;
    StocktakeService m_service;
    QString m_id;
    QString m_takeNo;
    CountQueue *m_queue;
    ActionKey m_completeKey;

    ui::LoadStack *m_body;
    CountSheetView *m_sheet = nullptr;
    QToolButton *m_completeButton = nullptr;
    bool m_loading = true;
    bool m_completing = false;
    // As the last load read it.
    QString m_status;
    int m_loadNumber = 0;
};

} // namespace tandivo::stock
