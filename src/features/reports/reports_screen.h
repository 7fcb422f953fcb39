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
// The app bar's view switch turns the "Text (official) view" on and off
// (kept while moving between reports; a report being built when it is
// pressed shows in the view chosen, built once); its "Print or share" menu prints or
// sends the report (output/report_sharing.h), once what the report is built
// from has arrived for the filters set now (ReportsState::isReportReady).
//
// Object names: "reportsScreen"; the app bar's "reportsMenu" (narrow only),
// "reportViewSwitch", "refreshReports" and "reportShare" with its menu's
// entries "print", "email" and "whatsapp"; "reportCatalogue" with its rows
// (catalogue_list.h), "reportDrawer"; the content pages "reportsLoading",
// "reportsFailed", "reportsBlank", "aiPanel" and "reportPage" (the filter
// bar, filter_bar.h, over the graphical view "reportGraphical" or the text
// view "reportText", report_view.h).

#include <QCoro/QCoroTask>

#include "features/reports/rules/report_reading.h"
#include "features/reports/views/report_view.h"

#include "shared/ui/load_sequence.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAction;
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
class ReportSharing;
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
    bool isTextView() const { return m_textView; }
    // Reports built since the screen opened (a change of view builds none).
    int reportsBuilt() const { return m_reportsBuilt; }
    ReportSharing &sharing() const { return *m_sharing; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The parts made a turn each after the frame: the catalogue, then those out of sight.
    enum class Part { catalogue, shareMenu, filterBar, partyRow, views, done };

    void makeNextPart();
    void makePart(Part part);
    // Makes the parts not made yet, now (the report is to be shown).
    void makeEveryPart();
    void pick(const QString &reportId);
    void redraw();
    void switchView();
    void placeCatalogue();
    QCoro::Task<> pickCustomPeriod();
    QCoro::Task<> showReport();
    void showBuilt();

    AppScope &m_scope;
    ReportsState *m_state;
    AppBar *m_bar;
    QToolButton *m_menu;
    QToolButton *m_viewSwitch;
    QToolButton *m_share;
    QList<QAction *> m_shareEntries;
    QWidget *m_side;
    QWidget *m_sideRule;
    CatalogueList *m_list = nullptr;
    CatalogueDrawer *m_drawer;
    // Whether the catalogue stands beside the report, once placed.
    std::optional<bool> m_placedWide;
    QStackedWidget *m_pages;
    QWidget *m_loading;
    QWidget *m_failed = nullptr;
    QWidget *m_blank;
    QWidget *m_ai = nullptr;
    QWidget *m_reportPage = nullptr;
    FilterBar *m_filters = nullptr;
    QStackedWidget *m_views = nullptr;
    ReportView *m_graphical = nullptr;
    ReportView *m_text = nullptr;
    Part m_nextPart = Part::catalogue;
    ReportSharing *m_sharing;
    bool m_textView = false;
    ui::LoadSequence m_builds;
    bool m_building = false;
    int m_reportsBuilt = 0;
    // The report of the last build, shown in the view of the moment, with
    // the plan of its blocks in each look.
    struct Shown
    {
        ReadReport report;
        BlockPlan graphical;
        BlockPlan text;
    };
    std::optional<Shown> m_shown;
};

} // namespace tandivo::reports
