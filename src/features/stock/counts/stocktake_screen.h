#pragma once

// The stocktakes, newest as the service orders them, and "Start a count".
// A draft opens its count sheet; the list loads again when the sheet closes.
//
//     navigator->push(new StockTakeScreen(scope));
//
// Object names: "stockTakeScreen", "stocktakeList", "startCount", "refreshStocktakes".

#include "services/stock/stocktake.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class RecordListView;
template <typename R> class RecordModel;
} // namespace tandivo::ui

namespace tandivo::stock {

class StockTakeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit StockTakeScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> start();
    // Opens the count sheet of the row's stocktake when it is a draft.
    void openRow(int row);

    const QList<Stocktake> &stocktakes() const;
    ui::RecordListView *list() const { return m_list; }

private:
    void openSheet(const Stocktake &take);

    AppScope &m_scope;
    ui::RecordListView *m_list;
    ui::RecordModel<Stocktake> *m_model;
    bool m_starting = false;
};

} // namespace tandivo::stock
