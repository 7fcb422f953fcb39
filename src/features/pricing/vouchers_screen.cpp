#include "features/pricing/vouchers_screen.h"

#include "features/pricing/offer_fields.h"
#include "features/pricing/voucher_fields.h"
#include "features/pricing/voucher_issue_sheet.h"
#include "features/pricing/vouchers_issued_dialog.h"

#include "services/scope/app_scope.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/record_list_view.h"

#include "core/async.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pricing {

VouchersScreen::VouchersScreen(AppScope &scope, QWidget *parent)
    : RecordTab(scope, QStringLiteral("vouchersScreen"), parent), m_vouchers(scope.api())
{
    m_filter = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("filterChips"), this);
    for (const QString &f : voucherFilters())
        m_filter->addChip(f, voucherChipLabel(f, 0));
    connect(m_filter, &ui::FilterChips::changed, this, &VouchersScreen::showFiltered);
    m_layout->addWidget(m_filter);

    m_shown = new ui::RecordModel<Voucher>(
        {{.title = tr("Code"), .text = [](const Voucher &v) { return v.code; }},
         {.title = tr("Details"),
          .text = [this](const Voucher &v) { return voucherSubtitle(v, currency()); }},
         {.title = tr("State"), .text = [](const Voucher &v) { return v.state; }}},
        this);
    addList(QStringLiteral("vouchersList"), m_shown);
    m_list->setFailureTitle(tr("Could not load vouchers"));

    auto *copyButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("copyCode"), tr("Copy"), this,
                                  Glyph::contentCopy);
    copyButton->setToolTip(tr("Copy the code"));
    auto *cancelButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("cancelVoucher"),
                                    tr("Cancel it"), this, Glyph::block);
    cancelButton->setToolTip(tr("Cancel it"));
    auto *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("issueVouchers"), tr("Issue"), this, Glyph::add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(issue()); });
    addActions({{.button = copyButton, .run = [this](int row) { copy(m_shown->at(row)); }},
                // Only a voucher that can still be used can be cancelled.
                {.button = cancelButton,
                 .applies = [this](int row) { return m_shown->at(row).state == u"ready"; },
                 .run = [this](int row) { startDetached(cancel(m_shown->at(row))); }}},
               add);
    startDetached(load());
}

QCoro::Task<> VouchersScreen::load()
{
    QPointer<VouchersScreen> self(this);
    const int ticket = m_list->beginLoad();
    std::exception_ptr failed;
    QList<Voucher> vouchers;
    try {
        QCoro::Task<QList<Voucher>> reading = m_vouchers.list();
        vouchers = co_await std::move(reading);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self || !loadEnded(ticket, failed))
        co_return;
    m_all = std::move(vouchers);
    showFiltered();
}

void VouchersScreen::showFiltered()
{
    const QString filter = m_filter->current();
    for (const QString &f : voucherFilters())
        m_filter->chip(f)->setText(voucherChipLabel(f, voucherCount(m_all, f)));
    if (m_all.isEmpty())
        m_list->setEmptyState(Glyph::cardGiftcard, tr("No vouchers yet"),
                              tr("A gift card carries money and is spent over as many visits as it takes. A "
                                 "discount code takes something off one sale and is then finished."));
    else
        m_list->setEmptyState(Glyph::cardGiftcard, tr("None %1").arg(filter));
    m_shown->setRecords(vouchersShown(m_all, filter));
    m_list->showRecords();
}

void VouchersScreen::copy(const Voucher &voucher)
{
    const QString code = voucher.code;
    QGuiApplication::clipboard()->setText(code);
    SnackBar::show(this, tr("Copied %1").arg(code));
}

QCoro::Task<> VouchersScreen::issue()
{
    QPointer<VouchersScreen> self(this);
    QCoro::Task<std::optional<QList<Voucher>>> issuing =
        issueVouchers(this, m_vouchers, currency(), &m_scope.clock());
    std::optional<QList<Voucher>> issued = co_await std::move(issuing);
    if (!self || !issued)
        co_return;
    startDetached(load());
    QCoro::Task<> showing = showIssued(this, std::move(*issued));
    co_await std::move(showing);
}

QCoro::Task<> VouchersScreen::cancel(Voucher voucher)
{
    ui::Question question{
        .title = tr("Cancel this voucher?"),
        .message =
            tr("%1 stops working at the till straight away.\n\nIt is kept rather than deleted, so it can "
               "still be shown if the customer asks.")
                .arg(voucher.code),
        .confirmLabel = tr("Cancel it"),
        .cancelLabel = tr("Leave it"),
        .destructive = true};
    return confirmAndRun(std::move(question),
                         [vouchers = m_vouchers, id = voucher.id]() mutable { return vouchers.cancel(id); });
}

} // namespace tandivo::pricing
