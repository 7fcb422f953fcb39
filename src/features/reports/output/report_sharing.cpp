/*
 * Carries out print, e-mail and WhatsApp for the report shown. start() raises m_busy and launches
 * run(), which takes the letterhead, the moment and the inputs before any work leaves the calling
 * thread. Printing continues in printPage(); the other two build an Output on another thread and
 * then wait for their send dialog. Whichever way an action ends, m_busy is cleared and finished()
 * emitted, unless this object has gone.
 */
#include "features/reports/output/report_sharing.h"

#include "features/reports/blocks/report_builder.h"
#include "features/reports/output/report_page.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "services/documents/document_printing.h"
#include "services/messaging/send_dialogs.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/user_message.h"

namespace tandivo::reports {

namespace {

struct Output
{
    // Filled for e-mail only; WhatsApp takes the text alone.
    QString page;
    QString text;
    QString subject;
};

// A late message is shown only while its screen is the page on top: over
// another page it would speak of something not in sight.
bool isPageOnTop(const QWidget *screen)
{
    if (!screen)
        return false;
    const Navigator *nav = Navigator::of(screen);
    // Without a navigator there is no page stack that could cover the screen.
    if (!nav)
        return true;
    const QWidget *top = nav->top();
    return top && (top == screen || top->isAncestorOf(screen));
}

} // namespace

ReportSharing::ReportSharing(AppScope &scope, Inputs inputs, QWidget *screen)
    : QObject(screen), m_scope(scope), m_inputs(std::move(inputs)), m_screen(screen)
{}

void ReportSharing::print()
{
    start(Action::print);
}

void ReportSharing::email()
{
    start(Action::email);
}

void ReportSharing::whatsapp()
{
    start(Action::whatsapp);
}

void ReportSharing::start(Action action)
{
    if (m_busy)
        return;
    // Raised before run() begins, so a second press is refused from the very start.
    m_busy = true;
    startDetached(run(action));
}

QCoro::Task<> ReportSharing::run(Action action)
{
    QPointer<ReportSharing> self(this);
    PageHead head{letterheadOf(m_scope.settings().settings()), QString(), m_scope.clock().now()};
    ReportInputs inputs = m_inputs();
    // Taken from the same inputs the blocks are built from, so heading and figures agree on the
    // range.
    head.rangeLabel = inputs.rangeLabel;
    if (action == Action::print) {
        co_await printPage(std::move(inputs), std::move(head));
        // printPage() has already ended the action, and this object may be gone, so no member is
        // touched.
        co_return;
    }
    // The job owns its inputs and heading and does not capture this, so it can finish after the
    // screen has closed.
    auto work = [inputs = std::move(inputs), head = std::move(head), action] {
        const Report report = buildReport(inputs);
        Output out;
        if (action == Action::email)
            out.page = reportPage(report, head);
        out.text = reportText(report, head.letterhead.shopName, head.rangeLabel);
        out.subject = reportSubject(head.letterhead.shopName, report.title);
        return out;
    };
    QCoro::Task<Output> building = runOffThread(std::move(work));
    Outcome<Output> built = co_await outcomeOf(std::move(building));
    if (!self)
        co_return;
    QPointer<QWidget> screen = m_screen;
    if (!screen || !built.value) {
        if (isPageOnTop(screen) && built.error)
            showErrorSnackBar(screen, ui::userMessage(built.error));
        m_busy = false;
        Q_EMIT finished();
        co_return;
    }
    Output out = std::move(*built.value);
    switch (action) {
    // Printing returned earlier; the case only completes the switch.
    case Action::print:
        break;
    case Action::email: {
        QCoro::Task<> sending = m_scope.shared<messaging::SendDialogs>().email(
            screen, QString(), std::move(out.page), std::move(out.subject), std::move(out.text));
        // The result is dropped, but outcomeOf() keeps a failure from skipping the clearing of
        // m_busy below.
        co_await outcomeOf(std::move(sending));
        break;
    }
    case Action::whatsapp: {
        QCoro::Task<> sending =
            m_scope.shared<messaging::SendDialogs>().whatsapp(screen, std::move(out.text), QString());
        co_await outcomeOf(std::move(sending));
        break;
    }
    }
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT finished();
}

QCoro::Task<> ReportSharing::printPage(ReportInputs inputs, PageHead head)
{
    // Both pointers are needed after the wait: self before touching members, screen to judge
    // whether a message may still be shown.
    QPointer<ReportSharing> self(this);
    QPointer<QWidget> screen = m_screen;
    // Built and written a block at a time off the interface thread: the page
    // of a long report is never held whole, nor are its blocks.
    documents::PagePieces write = [inputs = std::move(inputs),
                                   head = std::move(head)](const std::function<void(QByteArrayView)> &piece) {
        writeReportPage(buildReport(inputs), head, piece);
    };
    QCoro::Task<> printing = documents::printHtmlPieces(m_scope.devices(), std::move(write), screen.data());
    const Outcome<void> printed = co_await outcomeOf(std::move(printing));
    if (!self)
        co_return;
    // Only a failure is reported; a print that went through ends silently.
    if (!printed && isPageOnTop(screen))
        showErrorSnackBar(screen, tr("Print failed: ") + ui::userMessage(printed.error));
    m_busy = false;
    Q_EMIT finished();
}

} // namespace tandivo::reports
