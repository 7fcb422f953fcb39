/*
 * Lets the user pick a price tier, see the message and its counts, and send it after a second
 * question. The constructor builds the pages and starts loadTiers(), which chooses the first tier;
 * each choice starts loadPreview(), and showPreview() puts the state on screen and updates the
 * send button. These loads and the send run detached, so the dialog may be closed or another tier
 * chosen while they wait, and each checks for that before it uses its answer. m_previews marks the
 * latest preview request, and m_sending is set while a send runs.
 */
#include "features/stock/catalogue/price_list_dialog.h"

#include "core/async.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

namespace tandivo::stock {

namespace {

// How long the snack bar keeps the send's result, which appears after the dialog has closed.
constexpr std::chrono::milliseconds resultShownFor{6000};

} // namespace

PriceUpdateDialog::PriceUpdateDialog(QWidget *parent, StockService service)
    : DialogFrame(parent, {.objectName = QStringLiteral("priceUpdateDialog"),
                           .title = tr("Send price update"),
                           .width = ui::DialogWidth::wide}),
      m_service(std::move(service)), m_states(new QStackedWidget(this)),
      m_tier(ui::comboBox(QStringLiteral("priceTier"))),
      m_notice(new ui::Notice(ui::Tone::warning, QStringLiteral("whatsappNotice"))),
      m_previewStates(new QStackedWidget)
{
    // The order in which pages are added to m_states is their index: 0 loading, 1 no tiers, 2 the
    // content. loadTiers() switches by these numbers, and the first page added is the one shown at
    // the start.
    auto *loading = new QWidget(m_states);
    loading->setObjectName(QStringLiteral("tiersLoading"));
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new Spinner(32, loading), 0, Qt::AlignCenter);
    m_states->addWidget(loading);
    m_states->addWidget(ui::wrappedLabel(tr("No price tiers set up yet. Add Wholesale/Trade tiers first."),
                                         ui::TextRole::body, m_states, QStringLiteral("noTiers")));

    auto *content = new QWidget(m_states);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(ui::wrappedLabel(
        tr("Sends this tier's current prices to every customer on that tier who has a phone number."),
        ui::TextRole::helper, content));
    column->addWidget(new ui::FormField(m_tier, QStringLiteral("priceTier"), tr("Price tier"), content));
    // activated comes from the user's choice alone. The setCurrentIndex() in chooseTier() and the
    // addItem() calls in loadTiers() do not emit it, so neither starts a preview by accident.
    connect(m_tier, &QComboBox::activated, this, &PriceUpdateDialog::chooseTier);
    m_notice->setGlyph(Glyph::warningAmber);
    column->addWidget(m_notice);
    auto *counts = new QHBoxLayout;
    counts->addWidget(icons::label(Glyph::people, 20, ui::color(ui::ColorRole::onSurfaceVariant), content));
    m_recipients = ui::label(QString(), ui::TextRole::body, content, QStringLiteral("recipientCount"));
    ui::setEmphasis(m_recipients, true);
    counts->addWidget(m_recipients);
    counts->addSpacing(16);
    counts->addWidget(icons::label(Glyph::sell, 20, ui::color(ui::ColorRole::onSurfaceVariant), content));
    m_items = ui::label(QString(), ui::TextRole::body, content, QStringLiteral("itemCount"));
    counts->addWidget(m_items);
    counts->addStretch(1);
    column->addLayout(counts);
    QLabel *heading = ui::label(tr("Message preview"), ui::TextRole::caption, content);
    ui::setEmphasis(heading, true);
    column->addWidget(heading);

    // Page 0 is the spinner and page 1 the message, the indexes showPreview() uses.
    auto *busy = new QWidget(m_previewStates);
    busy->setObjectName(QStringLiteral("previewBusy"));
    auto *busyColumn = new QVBoxLayout(busy);
    busyColumn->addWidget(new Spinner(24, busy), 0, Qt::AlignCenter);
    m_previewStates->addWidget(busy);
    auto *box = new QScrollArea(m_previewStates);
    box->setWidgetResizable(true);
    box->setMaximumHeight(240);
    ui::setSurfaceRole(box, ui::SurfaceRole::card);
    m_message = ui::wrappedLabel(QString(), ui::TextRole::caption, box, QStringLiteral("previewText"));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setContentsMargins(10, 8, 10, 8);
    box->setWidget(m_message);
    m_previewStates->addWidget(box);
    // Room for a few lines of the message; longer ones scroll in the box.
    m_previewStates->setMinimumHeight(140);
    column->addWidget(m_previewStates);
    m_states->addWidget(content);
    body()->addWidget(m_states);

    addDismissButton(QStringLiteral("cancelPriceUpdate"), tr("Cancel"));
    ui::BusyButton *sendButton = addConfirmButton(QStringLiteral("sendPriceUpdate"), tr("Send to 0"));
    sendButton->setIcon(icons::icon(Glyph::send, 18, ui::contentColor(ui::ButtonRole::filled)));
    sendButton->setBusyLabel(tr("Sending…"));
    setConfirmHandler([this] { startDetached(send()); });
    // A function and not a list, because send() adds keys to m_sendKeys later on; reading them
    // here would give none.
    ui::tellKeptOnClose(this, [this] { return m_sendKeys.values(); });
    // Puts texts and a button state in place before the first answer, from the preview's initial
    // values.
    showPreview();
    startDetached(loadTiers());
}

// The name of the chosen tier for the question in send(), or an empty text when no tier is chosen
// or its id is not in the list.
QString PriceUpdateDialog::tierName() const
{
    for (const PricingCategory &t : m_tiers) {
        if (m_tierId && t.id == *m_tierId)
            return t.name;
    }
    return {};
}

QCoro::Task<> PriceUpdateDialog::loadTiers()
{
    // Becomes null if the dialog is destroyed during the wait, after which no member may be
    // touched.
    QPointer<PriceUpdateDialog> self(this);
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) { showFailure(f.message); });
    QCoro::Task<QList<PricingCategory>> reading = m_service.priceListTiers();
    std::optional<QList<PricingCategory>> tiers =
        co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // The result is empty after a failure too, with the dialog still open, so this pointer and not
    // the result tells whether to go on.
    if (!self)
        co_return;
    m_tiers = tiers ? std::move(*tiers) : QList<PricingCategory>();
    // Items are added in the order of m_tiers, so that an index of the combo box is also an index
    // into m_tiers, as chooseTier() takes it. The box is empty before, as this load runs once.
    for (const PricingCategory &t : m_tiers)
        m_tier->addItem(t.name, t.id);
    m_states->setCurrentIndex(m_tiers.isEmpty() ? 1 : 2);
    adjustSize();
    // Filling the box does not report a choice, so the first tier is chosen explicitly to start
    // its preview.
    if (!m_tiers.isEmpty())
        chooseTier(0);
    else
        updateSendButton();
}

// Choosing the current tier again reloads its preview and keeps the present counts meanwhile; only
// a different tier clears them.
void PriceUpdateDialog::chooseTier(int index)
{
    if (index < 0 || index >= m_tiers.size())
        return;
    m_tier->setCurrentIndex(index);
    const QString id = m_tiers.at(index).id;
    if (m_tierId != id) {
        // The counts of the tier left behind must not stand for the new one.
        m_preview = PricePreview{};
    }
    m_tierId = id;
    startDetached(loadPreview());
}

QCoro::Task<> PriceUpdateDialog::loadPreview()
{
    if (!m_tierId)
        co_return;
    // Makes earlier requests out of date. If tier B is chosen while the preview of tier A is still
    // loading, an answer for A arriving later is no longer current and is dropped.
    const int number = m_previews.next();
    // Set before showPreview(), which then shows the spinner and disables sending until the answer
    // is in.
    m_previewing = true;
    showPreview();
    auto onFailure = ui::OnFailure::handle([this, number](const ui::Failure &f) {
        // An outdated failure must leave m_previewing alone: it belongs to the newer request,
        // which may still be running.
        if (!m_previews.isCurrent(number))
            return;
        m_previewing = false;
        showFailure(f.message);
        showPreview();
    });
    QCoro::Task<PricePreview> reading = m_service.pricePreview(*m_tierId);
    std::optional<PricePreview> answer = co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // The empty answer is tested first, since after a close m_previews no longer exists to be
    // asked.
    if (!answer || !m_previews.isCurrent(number))
        co_return; // closed, failed, or another tier was chosen meanwhile
    m_previewing = false;
    m_preview = std::move(*answer);
    showPreview();
}

// Brings the notice, counts, message and send button in line with m_preview and m_previewing. Code
// that changes either of them has to call it afterwards.
void PriceUpdateDialog::showPreview()
{
    // One notice at a time, with the missing setup before the missing template. The first also
    // keeps the send button disabled, while the second is a warning and leaves sending possible.
    if (!m_preview.whatsappConfigured) {
        m_notice->setText(
            tr("WhatsApp isn't set up. Add your Access Token and Phone Number ID under Settings → "
               "Messaging."));
        m_notice->show();
    } else if (!m_preview.templateSet) {
        m_notice->setText(
            tr("No WhatsApp template set. Messages to customers who haven't contacted you in the last "
               "24 hours will be rejected by WhatsApp — add a template under Settings → Messaging."));
        m_notice->show();
    } else {
        m_notice->hide();
    }
    m_recipients->setText(QString::number(m_preview.recipients) + tr(" recipient(s)"));
    m_items->setText(QString::number(m_preview.items) + tr(" priced item(s)"));
    m_previewStates->setCurrentIndex(m_previewing ? 0 : 1);
    m_message->setText(m_preview.message.value_or(QStringLiteral("—")));
    updateSendButton();
    // The notice comes and goes: the dialog keeps the height its content needs.
    adjustSize();
}

void PriceUpdateDialog::updateSendButton()
{
    confirmButton()->setLabel(tr("Send to %1").arg(m_preview.recipients));
    // While a send runs only the label may change; enabling the button then would undo its busy
    // state. Otherwise, with a tier chosen, its preview loaded, WhatsApp configured and 12
    // recipients, it is enabled and reads "Send to 12"; with 0 recipients it is disabled.
    if (!m_sending)
        confirmButton()->setEnabled(m_tierId && !m_previewing && m_preview.recipients != 0 &&
                                    m_preview.whatsappConfigured);
}

QCoro::Task<> PriceUpdateDialog::send()
{
    // The button's state stands for the remaining conditions of updateSendButton(), so they are
    // not repeated here.
    if (m_sending || !m_tierId || !confirmButton()->isEnabled())
        co_return;
    QPointer<PriceUpdateDialog> self(this);
    // Copies, because m_tierId and m_preview can change while the question is open; they are
    // compared with the members once it is answered.
    const QString tier = *m_tierId;
    const qint64 recipients = m_preview.recipients;
    const QString count = QString::number(recipients);
    ui::Question question{.title = tr("Send to customers?"),
                          .message = tr("This will WhatsApp the ") + tierName() + tr(" price list to ") +
                                     count + tr(" customer(s). This cannot be undone."),
                          .confirmLabel = tr("Send to %1").arg(count)};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool yes = co_await std::move(asking);
    // Still open, and still the tier and count the user agreed to.
    if (!yes || !self || m_tierId != tier || m_previewing || m_preview.recipients != recipients)
        co_return;
    // A tier keeps its key while the dialog is open: sending it again after
    // a lost answer, even after looking at another tier, is the same send.
    const ActionKey key = m_sendKeys[tier];
    // Set after the user's consent, so a refusal has nothing to undo. From here until the answer,
    // updateSendButton() leaves the button's enabled state alone.
    m_sending = true;
    // Removes the message of an earlier failed attempt before the new one starts.
    showFailure(std::nullopt);
    setBusy(true);
    // Leaves the dialog open for another try, for which m_sendKeys still holds this tier's key.
    // m_sending has to be false before updateSendButton(), or the button's enabled state would not
    // be worked out again.
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        m_sending = false;
        setBusy(false);
        showFailure(f.message);
        updateSendButton();
    });
    QCoro::Task<PriceSendResult> sending = m_service.sendPriceList(tier, key);
    const std::optional<PriceSendResult> result =
        co_await ui::guarded(this, std::move(sending), std::move(onFailure));
    // Either the failure handler has already restored the dialog or the dialog is gone, so nothing
    // is reset here.
    if (!result)
        co_return;
    m_sending = false;
    setBusy(false);
    // The parent and the text are taken before accept(), so that nothing after it depends on the
    // closed dialog. The result goes on the parent because the dialog is no longer there to show
    // it, and without a parent it is not shown.
    QWidget *beneath = parentWidget();
    const QString text = sendResultText(*result);
    accept();
    if (beneath)
        SnackBar::show(beneath, text, SnackBar::defaultBackground, resultShownFor);
}

} // namespace tandivo::stock
