#pragma once

// The filter bar above a report: the period chips and "Custom", the
// location, the filters of the current report (grouping, order, detail,
// expiry window, price tier, profit), the customer-and-cashier row of the
// invoice and payment reports, and the range label. It shows the state and
// tells it what the user chose; choosing a custom period is asked of the
// screen (customPeriodWanted), which owns the picker.
//
// Object names: "reportPeriod_<today|7d|30d|month|custom>", "reportLocation",
// "reportGrouping", "reportOrder", "reportDetail", "reportExpiry" (chips
// named as FilterChips names them), "reportPriceTier", "reportProfit",
// "reportPartyRow", "reportCustomer", "reportCashier", "reportInvoiceLayout",
// "reportRange".

#include "data/models/customer.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace tandivo {
class SearchPickerField;
}
namespace tandivo::ui {
class FilterChips;
}

namespace tandivo::reports {

class ReportsState;

class FilterBar : public QWidget
{
    Q_OBJECT
public:
    FilterBar(ReportsState &state, QWidget *parent = nullptr);

    // Shows the state: which controls the report offers and what each holds.
    void sync();
    // The customer-and-cashier row, made when a report first needs it or
    // by this call, ahead of that.
    void addPartyRow();

Q_SIGNALS:
    void customPeriodWanted();

private:
    QWidget *periodRow();
    QWidget *partyRow();
    void syncLists();
    void syncPartyLists();
    void syncCustomers();

    ReportsState &m_state;
    QList<QPushButton *> m_periods;
    QPushButton *m_custom = nullptr;
    QComboBox *m_location = nullptr;
    QWidget *m_locationBox = nullptr;
    ui::FilterChips *m_grouping = nullptr;
    ui::FilterChips *m_order = nullptr;
    ui::FilterChips *m_detail = nullptr;
    ui::FilterChips *m_expiry = nullptr;
    QWidget *m_tierBox = nullptr;
    QComboBox *m_tier = nullptr;
    QPushButton *m_profit = nullptr;
    QWidget *m_partyRow = nullptr;
    SearchPickerField *m_customer = nullptr;
    QWidget *m_cashierBox = nullptr;
    QComboBox *m_cashier = nullptr;
    ui::FilterChips *m_layout = nullptr;
    QLabel *m_range = nullptr;
    // What the drop-downs and the picker were last filled with.
    QList<QString> m_branchIds;
    QList<QString> m_tierNames;
    QList<QString> m_userIds;
    QList<Customer> m_customersShown;
    std::optional<QString> m_customerShown;
};

} // namespace tandivo::reports
