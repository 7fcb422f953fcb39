/*
 * Keeps the loaded vouchers in m_all and shows those the chosen chip lets through. load() replaces
 * m_all and then calls showFiltered(); a chip change calls showFiltered() alone, so filtering
 * works on the list in memory without asking the service. The row actions look their voucher up in
 * m_shown, the filtered model, because a row number counts in that model and not in m_all. After a
 * batch is issued, the list is loaded again and the new codes are shown.
 */
#include "features/pricing/vouchers_screen.h"

#include "features/pricing/offer_fields.h"
#include "features/pricing/voucher_fields.h"
#include "features/pricing/voucher_issue_sheet.h"
#include "features/pricing/vouchers_issued_dialog.h"

#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/guarded.h"
#include "shared/ui/record_list_view.h"

#include "core/async.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pricing {

VouchersScreen::VouchersScreen(AppScope &scope, QWidget *parent)
    : RecordActionsPage(QStringLiteral("vouchersScreen"), parent), m_scope(scope),
      m_vouchers(scope.api(), scope.syncEngine())
{
    m_filter = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("filterChips"), this);
    // The chips are created with a count of 0, as nothing is loaded yet; showFiltered() writes the
    // real counts.
    for (const QString &f : voucherFilters())
        m_filter->addChip(f, voucherChipLabel(f, 0));
    connect(m_filter, &ui::FilterChips::changed, this, &VouchersScreen::showFiltered);
    column()->addWidget(m_filter);

    // The details text calls currency() each time it is made, so it uses the setting of that
    // moment and not the one from when the screen was built.
    m_shown = new ui::RecordModel<Voucher>(
        {{.title = tr("Code"), .text = [](const Voucher &v) { return v.code; }},
         {.title = tr("Details"),
          .text = [this](const Voucher &v) { return voucherSubtitle(v, currency()); }},
         {.title = tr("State"),
          .text = [](const Voucher &v) { return v.state; },
          .tone = [](const Voucher &v) { return voucherTone(v.state); }}},
        this);
    setList(QStringLiteral("vouchersList"), m_shown);
    list()->setFailureTitle(tr("Could not load vouchers"));

    auto *copyButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("copyCode"), tr("Copy"), this,
                                  Glyph::contentCopy);
    copyButton->setToolTip(tr("Copy the code"));
    auto *cancelButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("cancelVoucher"),
                                    tr("Cancel it"), this, Glyph::block);
    cancelButton->setToolTip(tr("Cancel it"));
    auto *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("issueVouchers"), tr("Issue"), this, Glyph::add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(issue()); });
    addAction({.button = copyButton, .run = [this](int row) { copy(m_shown->at(row)); }});
    // Only a voucher that can still be used can be cancelled; the Delete key cancels too.
    addAction({.button = cancelButton,
               .applies = [this](int row) { return m_shown->at(row).state == u"ready"; },
               .run = [this](int row) { startDetached(cancel(m_shown->at(row))); },
               .key = ui::ActionKey::remove});
    setAddButton(add);
    setLoader([this] { return load(); });
    startDetached(load());
}

QCoro::Task<> VouchersScreen::load()
{
    // Loads can overlap, for instance when one started by issuing overtakes the first. Each holds
    // its own ticket, and an answer or failure whose ticket is no longer the current one is
    // dropped, so a slow older reply cannot overwrite a newer list.
    const int ticket = list()->beginLoad();
    auto onFailure = ui::OnFailure::handle([this, ticket](const ui::Failure &f) {
        if (list()->isCurrentLoad(ticket))
            list()->showFailure(f.error);
    });
    std::optional<QList<Voucher>> read = co_await ui::guarded(this, m_vouchers.list(), std::move(onFailure));
    // The result is tested first, so list() is not touched without one. After a failure m_all
    // keeps the vouchers of the last good load.
    if (!read || !list()->isCurrentLoad(ticket))
        co_return;
    m_all = std::move(*read);
    showFiltered();
}

void VouchersScreen::showFiltered()
{
    const QString filter = m_filter->current();
    // Counts come from m_all and not from the rows on show, so with 3 ready vouchers the chip
    // reads "Ready (3)" whichever filter is chosen.
    for (const QString &f : voucherFilters())
        m_filter->chip(f)->setText(voucherChipLabel(f, voucherCount(m_all, f)));
    // Two reasons for an empty list get different texts: no vouchers at all, or none that match
    // the filter, as in "None used".
    if (m_all.isEmpty())
        list()->setEmptyState(Glyph::cardGiftcard, tr("No vouchers yet"),
                              tr("A gift card carries money and is spent over as many visits as it takes. A "
                                 "discount code takes something off one sale and is then finished."));
    else
        list()->setEmptyState(Glyph::cardGiftcard, tr("None %1").arg(filter));
    m_shown->setRecords(vouchersShown(m_all, filter));
    list()->showRecords();
}

QString VouchersScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

void VouchersScreen::copy(const Voucher &voucher)
{
    const QString code = voucher.code;
    QGuiApplication::clipboard()->setText(code);
    SnackBar::show(this, tr("Copied %1").arg(code));
}

// The sheet may outlast the screen, so self is checked before any member is used again. Nothing of
// the screen is used after the second wait, which is why no further check follows it.
QCoro::Task<> VouchersScreen::issue()
{
    QPointer<VouchersScreen> self(this);
    QCoro::Task<std::optional<QList<Voucher>>> issuing =
        issueVouchers(this, m_vouchers, currency(), &m_scope.clock());
    std::optional<QList<Voucher>> issued = co_await std::move(issuing);
    if (!self || !issued)
        co_return;
    // Started without being awaited, so the list refreshes while the codes are already on display.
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
    // This is a plain function that returns the task, so its voucher parameter is gone before the
    // question is answered. The action therefore owns copies of the id and of the service, and
    // does not reach back into the screen for them.
    return confirmAndRun(std::move(question),
                         [vouchers = m_vouchers, id = voucher.id]() mutable { return vouchers.cancel(id); });
}

} // namespace tandivo::pricing
