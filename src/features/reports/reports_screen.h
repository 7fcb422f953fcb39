#pragma once

// "Report & Analytics": a catalogue of reports beside the report shown (in
// a drawer on a narrow window), an app bar with the entry's title, and the
// report with its filter bar. One analytics answer feeds most reports;
// moving between them draws from what is held. Reports are built off the
// interface thread, the newest build wins.
//
//     routes.addRoute<ReportsRoute>([](AppScope &s, const ReportsRoute &r) { return new ReportsScreen(s,
//     r.reportId); });
//
// Object names: "reportsScreen"; the app bar's "reportsMenu" (narrow only)
// and "refreshReports"; "reportCatalogue" with its rows (catalogue_list.h),
// "reportDrawer"; the content pages "reportsLoading", "reportsFailed",
// "reportsBlank", "aiPanel" and "reportPage" (the filter bar, filter_bar.h,
// over the graphical view "reportGraphical", report_view.h).

#include <QCoro/QCoroTask>

#include "shared/ui/load_sequence.h"

#include <QWidget>

#include <optional>

class QStackedWidget;
class QToolButton;

namespace tandivo {
class AppBar;
class AppScope;
} // namespace tandivo

namespace tandivo::reports {

class CatalogueDrawer;
class CatalogueList;
class FilterBar;
class ReportView;
class ReportsState;

class ReportsScreen : public QWidget
{
    Q_OBJECT
public:
    // From this width on the catalogue stands beside the report.
    static constexpr int wideFrom = 760;
    static constexpr int listWidth = 250;

    ReportsScreen(AppScope &scope, std::optional<QString> reportId, QWidget *parent = nullptr);
    ~ReportsScreen() override;

    ReportsState &state() const { return *m_state; }
    bool isCatalogueInDrawer() const;
    CatalogueDrawer *drawer() const { return m_drawer; }
    // Whether the report shown is the one of the current state (no build under way).
    bool isReportShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void pick(const QString &reportId);
    void redraw();
    void placeCatalogue();
    QCoro::Task<> pickCustomPeriod();
    QCoro::Task<> showReport();

    AppScope &m_scope;
    ReportsState *m_state;
    AppBar *m_bar;
    QToolButton *m_menu;
    QWidget *m_side;
    QWidget *m_sideRule;
    CatalogueList *m_list;
    CatalogueDrawer *m_drawer;
    QStackedWidget *m_pages;
    QWidget *m_loading;
    QWidget *m_failed = nullptr;
    QWidget *m_blank;
    QWidget *m_ai = nullptr;
    QWidget *m_reportPage;
    FilterBar *m_filters;
    ReportView *m_graphical;
    ui::LoadSequence m_builds;
    bool m_building = false;
};

} // namespace tandivo::reports
