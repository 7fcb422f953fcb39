#pragma once

// The two views of "Serials & Expiry": the warranty of a sold unit found by
// its serial, and the batches expiring within a horizon. Each keeps its own
// state; a newer request's answer wins over an older one's. A search needs a
// serial: an empty field asks nothing (the whole register is no look-up).
// Rows are worked out off the interface thread and painted as they show.
//
// Object names: "serialField", "serialSearch", "serialHint", "serialSearching",
// "serialList", "serialIntro", "noSerial"; "expiryHorizon", "refreshBatches", "batchesLoading",
// "batchList", "nothingExpiring".

#include "services/stock/tracking.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class RowTextsModel;
}

namespace tandivo::stock {

class WarrantyLookup : public QWidget
{
    Q_OBJECT
public:
    explicit WarrantyLookup(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> search();
    bool isSearching() const { return m_searching; }
    const std::optional<QList<SerialRecord>> &results() const { return m_results; }
    QListView *list() const { return m_list; }

private:
    void showResults();

    AppScope &m_scope;
    QLineEdit *m_field;
    QPushButton *m_searchButton;
    QLabel *m_hint;
    QProgressBar *m_progress;
    QStackedWidget *m_stack;
    QWidget *m_intro;
    QWidget *m_none;
    QListView *m_list;
    ui::RowTextsModel *m_model;
    std::optional<QList<SerialRecord>> m_results;
    bool m_searching = false;
    int m_number = 0;
};

class ExpiringStock : public QWidget
{
    Q_OBJECT
public:
    explicit ExpiringStock(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    int horizon() const { return m_horizon; }
    bool isLoading() const { return m_loading; }
    const std::optional<QList<BatchRecord>> &batches() const { return m_batches; }
    QListView *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showBatches();

    AppScope &m_scope;
    QComboBox *m_horizonBox;
    QToolButton *m_refresh;
    QProgressBar *m_progress;
    QStackedWidget *m_stack;
    QWidget *m_blank;
    QWidget *m_noneHolder;
    QListView *m_list;
    ui::RowTextsModel *m_model;
    std::optional<QList<BatchRecord>> m_batches;
    int m_horizon = 90;
    bool m_loading = false;
    bool m_shown = false;
    int m_number = 0;
};

} // namespace tandivo::stock
