#include "features/stock/counts/stock_count_screen.h"

#include "features/stock/counts/count_sheet_view.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/user_message.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// Its own copy of the service: the screen may be gone before the read ends.
// A whole shop's rows take longer to free than a frame lasts, so a sheet
// nobody will show goes off the interface thread: here when its screen is
// gone (ui::guarded would free it on that thread), in the screen when a
// newer read overtook it.
QCoro::Task<CountSheet> readSheet(QPointer<QWidget> screen, StocktakeService service, QString id,
                                  catalog::ProductList products, qsizetype expectedLines)
{
    QCoro::Task<CountSheet> reading = service.sheet(std::move(id), std::move(products), expectedLines);
    CountSheet sheet = co_await std::move(reading);
    if (!screen) {
        releaseOffThread(std::move(sheet));
        co_return CountSheet{};
    }
    co_return std::move(sheet);
}

QCoro::Task<> readCatalogue(catalog::CatalogProvider *provider)
{
    QPointer<catalog::CatalogProvider> catalogue(provider);
    co_await catalogue->ensureLoaded();
}

} // namespace

StockCountScreen::StockCountScreen(AppScope &scope, QString id, QString takeNo, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_service(scope.api(), scope.syncEngine()), m_id(std::move(id)),
      m_takeNo(std::move(takeNo)), m_queue(new CountQueue(
                                       [service = m_service, id = m_id](QList<PendingCount> counts) mutable {
                                           return service.saveCounts(id, std::move(counts));
                                       },
                                       this)),
      m_body(new ui::LoadStack({QStringLiteral("countLoading"), QStringLiteral("countFailed")}, this))
{
    setObjectName(QStringLiteral("stockCountScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(m_takeNo, this);
    bar->addBackButton();
    column->addWidget(bar);
    if (m_scope.session().mayAdjustStock()) {
        m_completeButton = bar->addAction(Glyph::check, QStringLiteral("completeStocktake"), tr("Complete"));
        m_completeButton->setText(tr("Complete"));
        m_completeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(m_completeButton, &QToolButton::clicked, this, [this] { startDetached(complete()); });
    } else {
        // Completing corrects stock: the counts are saved for someone who may.
        QLabel *waits = ui::wrappedLabel(tr("Your counts are saved as you type. Someone who may adjust stock "
                                            "completes this count."),
                                         ui::TextRole::helper, this, QStringLiteral("countWaits"));
        waits->setContentsMargins(16, 8, 16, 0);
        column->addWidget(waits);
    }
    column->addWidget(m_body, 1);

    connect(m_body, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    m_sheet = new CountSheetView(this);
    m_body->addWidget(m_sheet);

    connect(m_sheet, &CountSheetView::countTyped, m_queue,
            [queue = m_queue](const QString &key, const QString &text) { queue->queue(key, text); });
    connect(m_queue, &CountQueue::saved, m_sheet, &CountSheetView::markSaved);
    connect(m_queue, &CountQueue::readBackNeeded, this, [this] { startDetached(readBack()); });
    new ui::LeaveGuard(
        this, [this] { return m_queue->isBusy(); }, [this] { return askToLeave(); });
    startDetached(load());
    ui::tellKeptOnClose(this, m_completeKey);
}

void StockCountScreen::setSaveDelay(std::chrono::milliseconds delay)
{
    m_queue->setDelay(delay);
}

const QList<CountRow> &StockCountScreen::rows() const
{
    return m_sheet->rows();
}

ui::LineTable *StockCountScreen::table() const
{
    return m_sheet->table();
}

QCoro::Task<> StockCountScreen::load()
{
    const int number = ++m_loadNumber;
    m_loading = true;
    m_body->showLoading();
    auto *catalogue = &m_scope.shared<catalog::CatalogProvider>();
    // Still not loaded: nothing is completed on counts the user could not see.
    const ui::OnFailure failed = ui::OnFailure::handle([this, number](const ui::Failure &f) {
        if (number == m_loadNumber)
            m_body->showFailure(tr("Could not load"), f.message);
    });
    // The rows are made as the lines arrive, so the products come first (as
    // a rule they are loaded already).
    QCoro::Task<> products = readCatalogue(catalogue);
    const bool productsRead = co_await ui::guarded(this, std::move(products), failed);
    if (!productsRead || number != m_loadNumber)
        co_return;
    // A sheet read again has as many lines as a rule: room for them is made up front.
    QCoro::Task<CountSheet> reading =
        readSheet(this, m_service, m_id, catalogue->products(), m_sheet->rows().size());
    std::optional<CountSheet> read = co_await ui::guarded(this, std::move(reading), failed);
    if (!read)
        co_return;
    if (number != m_loadNumber) {
        releaseOffThread(std::move(*read));
        co_return;
    }
    m_loading = false;
    m_status = read->status;
    m_sheet->setSheet(std::move(*read));
    m_body->setCurrentWidget(m_sheet);
}

QCoro::Task<> StockCountScreen::readBack()
{
    const int lost = m_queue->lostAnswers();
    const int number = m_loadNumber;
    auto *catalogue = &m_scope.shared<catalog::CatalogProvider>();
    QCoro::Task<CountSheet> reading =
        readSheet(this, m_service, m_id, catalogue->products(), m_sheet->rows().size());
    // A failed read changes nothing: the next save asks again.
    std::optional<CountSheet> read = co_await ui::guarded(this, std::move(reading), ui::OnFailure::silent());
    if (!read)
        co_return;
    if (number != m_loadNumber || m_loading) {
        releaseOffThread(std::move(*read));
        co_return;
    }
    m_sheet->setSheet(std::move(*read));
    m_queue->readBack(lost);
}

QCoro::Task<> StockCountScreen::complete()
{
    if (m_completing || m_loading || !m_completeButton)
        co_return;
    QPointer<StockCountScreen> self(this);
    m_completing = true;
    m_completeButton->setEnabled(false);
    // A count typed while completing would reach a closed stocktake.
    m_sheet->setEnabled(false);
    const auto done = [self] {
        if (!self)
            return;
        self->m_completing = false;
        self->m_completeButton->setEnabled(true);
        self->m_sheet->setEnabled(true);
    };
    // Nothing is completed on counts the service has not got.
    QCoro::Task<bool> saving = m_queue->flush();
    if (!co_await std::move(saving)) {
        if (self) {
            showErrorSnackBar(this, tr("%n count(s) could not be saved, so the stocktake was not completed. "
                                       "Check the connection and try again.",
                                       nullptr, m_queue->pendingCount()));
        }
        done();
        co_return;
    }
    if (!self)
        co_return;
    // Checked once the counts are saved: a count typed over an unreadable one
    // replaces it only when its save lands.
    if (const int unreadable = m_sheet->unreadableCount(); unreadable > 0) {
        // Completing would correct stock against figures nobody can read.
        showErrorSnackBar(this,
                          tr("%n line(s) show a figure that cannot be read, so the stocktake was not "
                             "completed. A new count replaces an unreadable one; an unreadable expected "
                             "quantity has to be put right on the service first.",
                             nullptr, unreadable));
        done();
        co_return;
    }
    // Named before the await: g++ 12 mishandles a braced list inside one.
    ui::Question question{.title = tr("Complete %1?").arg(m_takeNo),
                          .message = completionQuestion(m_sheet->countedCount(), int(m_sheet->rows().size())),
                          .confirmLabel = tr("Complete"),
                          .cancelLabel = tr("Keep counting")};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!self)
        co_return;
    if (!yes) {
        done();
        co_return;
    }
    const StocktakeCompletion completion{.id = m_id};
    // Said only once the sheet is read again: the completion may have gone through.
    QString failure;
    auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) { failure = f.message; });
    QCoro::Task<StocktakeResult> completing = m_service.complete(completion, m_completeKey);
    const std::optional<StocktakeResult> result =
        co_await ui::guarded(this, std::move(completing), std::move(onFailure));
    if (!self)
        co_return;
    if (!result) {
        done();
        // It may have gone through before its answer was lost: show what the service holds.
        co_await load();
        if (!self)
            co_return;
        if (m_status == QLatin1String("COMPLETED")) {
            // Done already: nothing is left to complete.
            m_completeKey.done();
            SnackBar::show(this, completedEarlierText(m_takeNo));
            if (Navigator *nav = Navigator::of(this))
                nav->pop();
            co_return;
        }
        showErrorSnackBar(this, failure);
        co_return;
    }
    SnackBar::show(this, completionText(m_takeNo, *result));
    done();
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
}

QCoro::Task<bool> StockCountScreen::askToLeave()
{
    QPointer<StockCountScreen> self(this);
    QCoro::Task<bool> saving = m_queue->flush();
    if (co_await std::move(saving))
        co_return true;
    if (!self)
        co_return false;
    const int left = m_queue->pendingCount();
    ui::Question question{
        .title = tr("Leave without saving?"),
        .message = tr("%n count(s) could not be saved. They are lost if you leave now.", nullptr, left),
        .confirmLabel = tr("Leave"),
        .cancelLabel = tr("Keep counting"),
        .destructive = true};
    const bool leave = co_await ui::confirm(this, std::move(question));
    if (self && leave)
        m_queue->stop();
    co_return leave;
}

} // namespace tandivo::stock
