#pragma once

// "Cash reports": money in and out of the cash books over a period as the
// service sums it, by category (with bars), month and payment mode, filtered
// by book, dates, category and direction, and exported as the service's CSV
// through the save dialog. The newest load decides what is shown.

#include "services/cash/cash_records.h"
#include "services/cash/cash_report.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class SegmentedControl;
} // namespace tandivo::ui

namespace tandivo::cash {

class CashReportsScreen : public QWidget
{
    Q_OBJECT
public:
    CashReportsScreen(AppScope &scope, std::optional<QString> bookId, QWidget *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> exportCsv();
    const ReportFilters &filters() const { return m_filters; }

private:
    // The three rows of filters above the report.
    QHBoxLayout *buildBookAndDates(QWidget *filters);
    QHBoxLayout *buildCategories(QWidget *filters);
    QHBoxLayout *buildTypeAndExport(QWidget *filters);
    QCoro::Task<> pickDates();
    void showFilters();
    void showReport();
    void setBusy();
    QWidget *totalsCard();
    QWidget *categoryCard();
    QWidget *monthCard();
    QWidget *modeCard();
    QString money(double amount) const;

    AppScope &m_scope;
    ReportFilters m_filters;
    QList<CashBook> m_books;
    QList<CashCategory> m_categories;
    std::optional<CashReport> m_report;
    std::optional<QString> m_error;
    bool m_loading = true;
    bool m_exporting = false;
    ui::LoadSequence m_loads;

    QComboBox *m_book = nullptr;
    QPushButton *m_dates = nullptr;
    QToolButton *m_clearDates = nullptr;
    SearchPickerField *m_category = nullptr;
    SearchPickerField *m_subCategory = nullptr;
    ui::SegmentedControl *m_type = nullptr;
    ui::BusyButton *m_export = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_shown = nullptr; // the failed, empty or report page
};

} // namespace tandivo::cash
