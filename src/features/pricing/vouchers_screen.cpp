#include "features/pricing/vouchers_screen.h"

#include "features/pricing/offer_fields.h"
#include "features/pricing/voucher_fields.h"
#include "features/pricing/voucher_issue_sheet.h"
#include "features/pricing/vouchers_issued_dialog.h"

#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/guarded.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include "core/async.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::pricing {

namespace {

using VoucherObject = json::bj::object;

} // namespace

VouchersScreen::VouchersScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_vouchers(scope.api())
{
    setObjectName(QStringLiteral("vouchersScreen"));
    auto *layout = new QVBoxLayout(this);
    m_filter = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("filterChips"), this);
    for (const QString &f : voucherFilters())
        m_filter->addChip(f, voucherChipLabel(f, 0));
    connect(m_filter, &ui::FilterChips::changed, this, &VouchersScreen::showFiltered);
    layout->addWidget(m_filter);

    m_model = new ui::RecordModel<VoucherObject>(
        {{.title = tr("Code"), .text = [](const VoucherObject &v) { return textOf(v, "code"); }},
         {.title = tr("Details"),
          .text = [this](const VoucherObject &v) { return voucherSubtitle(v, currency()); }},
         {.title = tr("State"), .text = [](const VoucherObject &v) { return voucherState(v); }}},
        this);
    m_list = new ui::RecordListView(QStringLiteral("vouchersList"), this);
    m_list->setModel(m_model);
    // Few rows: each column as wide as its text, the last one takes the rest.
    m_list->table()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->table()->horizontalHeader()->setStretchLastSection(true);
    m_list->setFailureTitle(tr("Could not load vouchers"));
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    layout->addWidget(m_list, 1);

    auto *actions = new QHBoxLayout;
    m_copy = ui::button(ui::ButtonRole::outlined, QStringLiteral("copyCode"), tr("Copy"), this,
                        Glyph::contentCopy);
    m_copy->setToolTip(tr("Copy the code"));
    m_cancel = ui::button(ui::ButtonRole::outlined, QStringLiteral("cancelVoucher"), tr("Cancel it"), this,
                          Glyph::block);
    m_cancel->setToolTip(tr("Cancel it"));
    auto *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("issueVouchers"), tr("Issue"), this, Glyph::add);
    actions->addWidget(m_copy);
    actions->addWidget(m_cancel);
    actions->addStretch(1);
    actions->addWidget(add);
    layout->addLayout(actions);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (auto v = selected())
            copy(*v);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto v = selected())
            startDetached(cancel(std::move(*v)));
    });
    connect(add, &QPushButton::clicked, this, [this] { startDetached(issue()); });
    connect(m_list->table()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &VouchersScreen::updateActions);
    connect(m_model, &QAbstractItemModel::modelReset, this, &VouchersScreen::updateActions);
    updateActions();
    startDetached(load());
}

QString VouchersScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

QCoro::Task<> VouchersScreen::load()
{
    QPointer<VouchersScreen> self(this);
    const int ticket = m_list->beginLoad();
    std::exception_ptr failed;
    QList<VoucherObject> vouchers;
    try {
        QCoro::Task<QList<VoucherObject>> reading = m_vouchers.list();
        vouchers = co_await std::move(reading);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self || !m_list->isCurrentLoad(ticket))
        co_return;
    if (failed) {
        m_list->showFailure(failed);
        co_return;
    }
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
    m_model->setRecords(vouchersShown(m_all, filter));
    m_list->showRecords();
}

std::optional<json::bj::object> VouchersScreen::selected() const
{
    const QModelIndex current = m_list->table()->selectionModel()->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const int row = m_list->sourceRow(current.row());
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    return m_model->at(row);
}

void VouchersScreen::updateActions()
{
    const std::optional<VoucherObject> v = selected();
    m_copy->setEnabled(v.has_value());
    // Only a voucher that can still be used can be cancelled.
    m_cancel->setEnabled(v && voucherState(*v) == u"ready");
}

void VouchersScreen::copy(const json::bj::object &voucher)
{
    const QString code = textOf(voucher, "code");
    QGuiApplication::clipboard()->setText(code);
    SnackBar::show(this, tr("Copied %1").arg(code));
}

QCoro::Task<> VouchersScreen::issue()
{
    QPointer<VouchersScreen> self(this);
    QCoro::Task<std::optional<QList<VoucherObject>>> issuing = issueVouchers(this, m_vouchers, currency());
    std::optional<QList<VoucherObject>> issued = co_await std::move(issuing);
    if (!self || !issued)
        co_return;
    startDetached(load());
    QCoro::Task<> showing = showIssued(this, std::move(*issued));
    co_await std::move(showing);
}

QCoro::Task<> VouchersScreen::cancel(json::bj::object voucher)
{
    QPointer<VouchersScreen> self(this);
    ui::Question question{
        .title = tr("Cancel this voucher?"),
        .message =
            tr("%1 stops working at the till straight away.\n\nIt is kept rather than deleted, so it can "
               "still be shown if the customer asks.")
                .arg(textOf(voucher, "code")),
        .confirmLabel = tr("Cancel it"),
        .cancelLabel = tr("Leave it"),
        .destructive = true};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    m_cancel->setEnabled(false);
    QCoro::Task<> cancelling = m_vouchers.cancel(textOf(voucher, "id"));
    const bool done = co_await ui::guarded(this, std::move(cancelling));
    if (!self)
        co_return;
    updateActions();
    if (done)
        co_await load();
}

} // namespace tandivo::pricing
