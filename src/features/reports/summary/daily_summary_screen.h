#pragma once

// "Today's summary": today's close-of-business figures as the service works
// them out, loaded when the screen opens, by the refresh button, by a pull at
// the top of the view (the wheel turned up past the top), by "Retry", and
// again whenever the summary settings close. The newest load wins.
//
// Object names: "dailySummaryScreen"; the app bar's "summarySettings" and
// "refreshSummary"; the pages "summaryLoading", "summaryFailed" and
// "summaryView" (holding SummaryView, summary_view.h).

#include "services/reports/summary_answer.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QScrollArea;
class QStackedWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::reports {

class DailySummaryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit DailySummaryScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    bool isLoading() const { return m_loading; }
    // How far the wheel must be turned up at the top to reload.
    static constexpr int pullDistance = 240;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openSettings();
    void redraw();

    AppScope &m_scope;
    std::optional<DailySummary> m_summary;
    std::optional<QString> m_error;
    bool m_loading = true;
    int m_pulled = 0;
    ui::LoadSequence m_loads;

    QStackedWidget *m_pages;
    QWidget *m_spinner;
    QWidget *m_failed = nullptr;
    QScrollArea *m_view;
};

} // namespace tandivo::reports
