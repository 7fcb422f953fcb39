/*
 * Shows the day's summary on one of three stacked pages: a spinner, a failure with a retry button,
 * or the scrolled figures. Every reload goes through load(), which changes the loading, error and
 * summary state and leaves the choice of page to redraw(). Loads may overlap, so each takes a
 * number and only the current one may change the state after its wait. A change of the app's
 * settings redraws from the summary already held, without asking the service again.
 */
#include "features/reports/summary/daily_summary_screen.h"

#include "features/reports/summary/summary_settings_screen.h"
#include "features/reports/summary/summary_view.h"

#include "core/async.h"
#include "services/reports/summary_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/spinner.h"
#include "shared/ui/guarded.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tandivo::reports {

DailySummaryScreen::DailySummaryScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("dailySummaryScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Today's summary"), this);
    bar->addBackButton();
    QToolButton *settings = bar->addAction(Glyph::schedule, QStringLiteral("summarySettings"), tr("When this is sent"));
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refreshSummary"), tr("Refresh"));
    layout->addWidget(bar);

    m_pages = new QStackedWidget(this);
    m_spinner = new QWidget(m_pages);
    m_spinner->setObjectName(QStringLiteral("summaryLoading"));
    (new QVBoxLayout(m_spinner))->addWidget(new Spinner(40, m_spinner), 0, Qt::AlignCenter);
    m_pages->addWidget(m_spinner);
    m_view = new QScrollArea(m_pages);
    m_view->setObjectName(QStringLiteral("summaryView"));
    m_view->setWidgetResizable(true);
    m_view->setFrameShape(QFrame::NoFrame);
    // Wheel events over a scroll area reach its viewport first, so the filter sits there and not
    // on the area itself.
    m_view->viewport()->installEventFilter(this);
    m_pages->addWidget(m_view);
    layout->addWidget(m_pages, 1);

    connect(settings, &QToolButton::clicked, this, &DailySummaryScreen::openSettings);
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    // Money is written in the business currency.
    connect(&m_scope.settings(), &SettingsProvider::changed, this, &DailySummaryScreen::redraw);
    // m_loading starts out true, so this first call puts up the spinner.
    redraw();
    startDetached(load());
}

QCoro::Task<> DailySummaryScreen::load()
{
    // The screen can be closed while the answer is awaited; this pointer then turns null.
    QPointer<DailySummaryScreen> self(this);
    const int mine = m_loads.next();
    m_loading = true;
    m_error.reset();
    redraw();
    DailySummaryService summary(m_scope.api());
    // The failure of an older load is dropped, or it would put an error over a newer one.
    auto onFailure = ui::OnFailure::handle([this, mine](const ui::Failure &f) {
        if (m_loads.isCurrent(mine))
            m_error = f.message;
    });
    std::optional<DailySummary> read = co_await ui::guarded(this, summary.today(), std::move(onFailure));
    // The null test must come first, since m_loads is a member and is gone with the screen.
    if (!self || !m_loads.isCurrent(mine))
        co_return;
    m_loading = false;
    // After a failure the earlier summary is kept, though redraw() shows the error before it.
    if (read)
        m_summary = std::move(*read);
    redraw();
}

void DailySummaryScreen::redraw()
{
    // The order decides what wins: a running load hides an old error, and an error hides an older
    // summary.
    if (m_loading) {
        m_pages->setCurrentWidget(m_spinner);
        return;
    }
    if (m_error) {
        // Deleting the page also takes it out of the stack, so failures do not pile up there.
        delete m_failed;
        m_failed = new EmptyState(Glyph::errorOutline, tr("Could not load"), *m_error, tr("Retry"),
                                  [this] { startDetached(load()); }, m_pages);
        m_failed->setObjectName(QStringLiteral("summaryFailed"));
        m_pages->addWidget(m_failed);
        m_pages->setCurrentWidget(m_failed);
        return;
    }
    if (!m_summary)
        return;
    // Read before setWidget(), which deletes the old view and puts the scroll bar back to 0.
    const int kept = m_view->verticalScrollBar()->value();
    m_view->setWidget(new SummaryView(*m_summary, m_scope.settings().settings().currency));
    m_view->verticalScrollBar()->setValue(kept);
    m_pages->setCurrentWidget(m_view);
}

void DailySummaryScreen::openSettings()
{
    Navigator *nav = Navigator::of(this);
    if (!nav)
        return;
    auto *settings = new DailySummarySettingsScreen(m_scope);
    // Closing the settings reloads, saved or not.
    QPointer<DailySummaryScreen> self(this);
    // Waits for the settings screen to be destroyed, so it makes no difference how it was closed.
    connect(settings, &QObject::destroyed, this, [self] {
        if (self)
            startDetached(self->load());
    });
    nav->push(settings);
}

bool DailySummaryScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Pulled down at the top: the wheel turned up while nothing is above.
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const bool atTop = m_view->verticalScrollBar()->value() == m_view->verticalScrollBar()->minimum();
        // Upward turns add up: at the usual 120 per wheel notch, two notches reach the 240 of
        // pullDistance and reload.
        if (atTop && wheel->angleDelta().y() > 0) {
            m_pulled += wheel->angleDelta().y();
            if (m_pulled >= pullDistance && !m_loading) {
                m_pulled = 0;
                startDetached(load());
            }
        } else {
            // A turn down, or one made away from the top, starts the count again.
            m_pulled = 0;
        }
    }
    // The wheel event is passed on, so counting a pull does not stop normal scrolling.
    return QWidget::eventFilter(watched, event);
}

} // namespace tandivo::reports
