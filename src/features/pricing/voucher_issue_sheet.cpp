/*
 * Builds the form for a batch of vouchers and runs it from opening to the finished list. The chips
 * write m_kind and m_percent, and showKind() redraws the texts that depend on them. On saving,
 * draft() gathers the fields and the state the chips and the day picker left behind, and save()
 * sends the batch made from it under m_issueKey and keeps what comes back in m_issued.
 * issueVouchers() opens the sheet, waits until it has ended and hands over that list only if the
 * sheet was accepted.
 */
#include "features/pricing/voucher_issue_sheet.h"

#include "features/pricing/offer_fields.h"

#include "services/pricing/voucher_service.h"
#include "shared/date_range.h"
#include "shared/day_picker.h"
#include "shared/ui/buttons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/number_text.h"

#include "platform/finished_or_gone.h"

#include "core/async.h"
#include "core/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tandivo::pricing {

VoucherIssueSheet::VoucherIssueSheet(QWidget *context, VoucherService &vouchers, QString currency,
                                     const Clock *clock)
    : FormSheet(context, {.objectName = QStringLiteral("voucherIssueSheet"),
                          .title = tr("Issue vouchers"),
                          .saveName = QStringLiteral("issue"),
                          .saveLabel = tr("Issue")}),
      m_vouchers(vouchers), m_currency(std::move(currency)), m_clock(clock)
{
    QWidget *body = this->body();
    QVBoxLayout *c = column();
    m_kindChips = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("kindChips"), body);
    m_kindChips->addChip(QStringLiteral("BALANCE"), tr("Gift card"));
    m_kindChips->addChip(QStringLiteral("DISCOUNT"), tr("Discount code"));
    c->addWidget(m_kindChips);
    m_kindHelp = ui::wrappedLabel(QString(), ui::TextRole::helper, body, QStringLiteral("kindHelp"));
    c->addWidget(m_kindHelp);
    m_percentChips =
        new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("percentChips"), body);
    m_percentChips->addChip(QStringLiteral("amount"), tr("Amount"));
    m_percentChips->addChip(QStringLiteral("percent"), tr("Percent"));
    c->addWidget(m_percentChips);
    connect(m_kindChips, &ui::FilterChips::changed, this, [this] {
        m_kind = m_kindChips->current();
        showKind();
    });
    connect(m_percentChips, &ui::FilterChips::changed, this, [this] {
        m_percent = m_percentChips->current() == u"percent";
        showKind();
    });

    m_value = new ui::FormField(QStringLiteral("value"), QString(), body);
    // The rule captures the sheet and not the current choice, so a typed value is judged by the
    // kind and the amount or percent setting in force when the rule runs.
    m_value->addRule([this](const QString &v) { return voucherValueError(m_kind, m_percent, v); });
    c->addWidget(m_value);
    form()->addField(m_value);

    m_minSpend =
        new ui::FormField(QStringLiteral("minSpend"), tr("Only on sales over (%1)").arg(m_currency), body);
    m_minSpend->setHelper(tr("Stops a \"20 off\" being spent on a 5 purchase"));
    c->addWidget(m_minSpend);

    auto *pair = new QHBoxLayout;
    m_count = new ui::FormField(QStringLiteral("count"), tr("How many to make"), body);
    m_count->setHelper(tr("Each gets its own code"));
    m_count->edit()->setText(QStringLiteral("1"));
    m_count->addRule([](const QString &v) { return voucherCountError(v); });
    form()->addField(m_count);
    pair->addWidget(m_count, 1, Qt::AlignTop);
    auto *expiry = new QVBoxLayout;
    expiry->addWidget(ui::label(tr("Expires"), ui::TextRole::label, body));
    m_expiryBox = ui::button(ui::ButtonRole::outlined, QStringLiteral("expiry"), tr("Never"), body,
                             Glyph::calendarToday);
    connect(m_expiryBox, &QPushButton::clicked, this, [this] { startDetached(pickExpiry()); });
    expiry->addWidget(m_expiryBox);
    expiry->addWidget(ui::label(tr("Optional"), ui::TextRole::helper, body));
    pair->addLayout(expiry, 1);
    // Tops aligned: the count's error line leaves the expiry where it was.
    expiry->addStretch(1);
    c->addLayout(pair);

    m_note = new ui::FormField(QStringLiteral("note"), tr("What is it for"), body);
    m_note->setHelper(tr("e.g. Christmas campaign, apology to Kelem"));
    c->addWidget(m_note);

    form()->setSaveAction([this]() { return save(); });
    // The value label and the help text were created empty, so this first call fills them for the
    // starting kind and hides the percent chips. It has to come after m_value exists, because
    // showKind() sets its label.
    showKind();
    setFocusProxy(m_value->edit());
    ui::tellKeptOnClose(this, m_issueKey);
}

void VoucherIssueSheet::showKind()
{
    const bool gift = m_kind == u"BALANCE";
    m_kindHelp->setText(gift ? tr("Carries money. Spent over as many visits as it takes, until it is empty.")
                             : tr("Takes something off one sale, then it is finished."));
    // Hiding the chips does not reset m_percent: going from a discount in percent to a gift card
    // and back finds percent still chosen.
    m_percentChips->setVisible(!gift);
    if (gift)
        m_value->setLabel(tr("How much is on it (%1) *").arg(m_currency));
    else if (m_percent)
        m_value->setLabel(tr("Percent off *"));
    else
        m_value->setLabel(tr("Amount off (%1) *").arg(m_currency));
}

void VoucherIssueSheet::refreshExpiry()
{
    m_expiryBox->setText(m_expiry ? dayText(m_expiry->date()) : tr("Never"));
}

// Runs detached from the button's click, so the sheet can be destroyed while the picker is open;
// self is what tells afterwards whether the members may still be used.
QCoro::Task<> VoucherIssueSheet::pickExpiry()
{
    QPointer<VoucherIssueSheet> self(this);
    // The day is taken in local time because "today" is the earliest day offered, and near
    // midnight the UTC date can differ. With no expiry set, the picker starts 90 days ahead: on 10
    // March 2025 it shows 8 June 2025, and the last day offered is 1 January 2030.
    const QDateTime now = (m_clock ? *m_clock : Clock::system()).now().toLocalTime();
    const QDate today = now.date();
    const QDate shown = m_expiry ? m_expiry->date() : now.addDays(90).date();
    QCoro::Task<std::optional<QDate>> picking =
        pickDay(this, tr("Expires"), shown, today, QDate(today.year() + 5, 1, 1));
    const std::optional<QDate> day = co_await std::move(picking);
    // When no day comes back, the expiry chosen earlier stays as it was.
    if (!self || !day)
        co_return;
    m_expiry = voucherExpiry(*day);
    refreshExpiry();
}

VoucherDraft VoucherIssueSheet::draft() const
{
    return {.kind = m_kind,
            .percentOff = m_percent,
            .value = m_value->value(),
            .minSpend = m_minSpend->value(),
            .note = m_note->value(),
            .count = m_count->value(),
            .expiry = m_expiry};
}

// The draft is read before the wait, so edits made while the request runs do not reach this batch.
// If the task throws, the exception passes on to whoever awaits the save action and m_issued is
// left unchanged.
QCoro::Task<> VoucherIssueSheet::save()
{
    QPointer<VoucherIssueSheet> self(this);
    QCoro::Task<QList<Voucher>> issuing = m_vouchers.issue(voucherBatch(draft()), m_issueKey);
    QList<Voucher> issued = co_await std::move(issuing);
    if (self)
        m_issued = std::move(issued);
}

QCoro::Task<std::optional<QList<Voucher>>> issueVouchers(QWidget *context, VoucherService &vouchers,
                                                         QString currency, const Clock *clock)
{
    auto *sheet = new VoucherIssueSheet(context, vouchers, std::move(currency), clock);
    // Shared between this coroutine and the handler, so the list can still be read when the sheet
    // is gone. It stays empty for a result other than Accepted, and also when the sheet is
    // destroyed without finishing.
    auto issued = std::make_shared<std::optional<QList<Voucher>>>();
    QObject::connect(sheet, &BottomSheet::finished, sheet, [sheet, issued](int result) {
        if (result == BottomSheet::Accepted)
            *issued = sheet->issued();
    });
    // The wait is set up before open(), so even a sheet that closes at once is noticed.
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    sheet->setFocus();
    co_await std::move(ended);
    co_return *issued;
}

} // namespace tandivo::pricing
