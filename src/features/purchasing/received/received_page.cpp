/*
 * Shows one of two things in a stack: the list page, or a panel saying why there is nothing to
 * list. setPurchases() takes each answer, numbers it, and either puts up the error panel or starts
 * prepare(), which builds the rows off the interface thread and then fills the model. The page
 * does not fetch anything itself; its buttons and the list's retry emit reloadRequested, and the
 * owner answers with another setPurchases().
 */
#include "features/purchasing/received/received_page.h"

#include "features/purchasing/received/received_model.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::purchasing {

// Each widget here is the parent of a later one (stack, list page, list), so the members must stay
// declared in this order.
ReceivedPage::ReceivedPage(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_stack(new QStackedWidget(this)), m_listPage(new QWidget(m_stack)),
      m_count(nullptr), m_list(new ui::RecordListView(QStringLiteral("receivedList"), m_listPage)),
      m_model(new ReceivedModel(this))
{
    setObjectName(QStringLiteral("receivedPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    auto *lc = new QVBoxLayout(m_listPage);
    lc->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    m_count = ui::label(QString(), ui::TextRole::body, m_listPage, QStringLiteral("receiptCount"));
    ui::setEmphasis(m_count, true);
    head->addWidget(m_count, 1);
    QPushButton *refresh = ui::button(ui::ButtonRole::text, QStringLiteral("refreshPurchases"), QString(), m_listPage,
                                      Glyph::refresh);
    refresh->setToolTip(tr("Refresh"));
    connect(refresh, &QPushButton::clicked, this, [this] { Q_EMIT reloadRequested(); });
    head->addWidget(refresh);
    lc->addLayout(head);
    lc->addWidget(m_list, 1);
    m_stack->addWidget(m_listPage);

    m_list->setModel(m_model);
    ui::paintRows(m_list, {.margin = 12});
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { Q_EMIT reloadRequested(); });
    ui::onRecordChosen(m_list, this, [this](int row) {
        if (row >= 0 && row < m_model->rowCount())
            Q_EMIT openRequested(m_model->at(row).record);
    });
}

void ReceivedPage::showPanel(EmptyState *panel)
{
    // At most one panel exists at a time. removeWidget() does not delete it, and deleteLater() is
    // needed because the call can come from a click on that panel's own button, which must outlive
    // its signal.
    if (m_panel) {
        m_stack->removeWidget(m_panel);
        m_panel->deleteLater();
    }
    m_panel = panel;
    if (panel) {
        m_stack->addWidget(panel);
        m_stack->setCurrentWidget(panel);
    } else {
        m_stack->setCurrentWidget(m_listPage);
    }
}

void ReceivedPage::setPurchases(QList<PurchaseRecord> purchases, const std::optional<QString> &error)
{
    // Counted up on the error path too, so rows still being made for an earlier answer cannot
    // replace the error panel when they arrive.
    const quint64 number = ++m_generation;
    if (error) {
        m_preparing = false;
        m_model->setRows({});
        releaseOffThread(std::move(purchases));
        auto *panel = new EmptyState(Glyph::cloudOff, tr("Could not load your purchases"),
                                     *error + tr("\n\nYour receipts are safe — this is only the list failing to arrive."),
                                     tr("Retry"), [this] { Q_EMIT reloadRequested(); }, m_stack);
        panel->setObjectName(QStringLiteral("purchasesFailed"));
        showPanel(panel);
        return;
    }
    // A QCoro task runs at once up to its first wait, so the old panel is already gone when
    // prepare() hands back its task.
    startDetached(prepare(std::move(purchases), number));
}

QCoro::Task<> ReceivedPage::prepare(QList<PurchaseRecord> purchases, quint64 number)
{
    QPointer<ReceivedPage> self(this);
    m_preparing = true;
    showPanel(nullptr);
    m_count->clear();
    m_list->beginLoad();
    // The settings are read here, on the interface thread; the worker gets only its own copy of
    // the currency.
    const QString currency = m_scope.settings().settings().currency;
    auto read = [purchases = std::move(purchases), currency]() mutable {
        return receivedRows(std::move(purchases), currency);
    };
    ReceivedRows rows = co_await runOffThread(std::move(read));
    // The order of the tests matters: on a deleted page m_generation must not be read. With
    // answers 1 and 2 under way, 1 finds the count at 2 and leaves both the rows and m_preparing
    // to 2.
    if (!self || number != m_generation)
        co_return; // gone, or a newer answer came meanwhile
    m_preparing = false;
    if (rows.receipts.isEmpty()) {
        m_model->setRows({});
        // No pull-down on a desktop: the panel offers the refresh itself.
        auto *panel = new EmptyState(Glyph::receiptLong, tr("No purchases yet"), noReceiptsMessage(rows.ordered),
                                     tr("Refresh"), [this] { Q_EMIT reloadRequested(); }, m_stack);
        panel->setObjectName(QStringLiteral("noPurchases"));
        showPanel(panel);
        co_return;
    }
    // The count is taken before the next line moves the receipts away.
    m_count->setText(tr("%1 receipt(s)").arg(rows.receipts.size()));
    m_model->setRows(std::move(rows.receipts));
}

} // namespace tandivo::purchasing
