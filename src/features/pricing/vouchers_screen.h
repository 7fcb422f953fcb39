#pragma once

// The vouchers the service holds, filtered by state with a count on each
// filter, with issuing a batch, copying a code and cancelling one still
// usable. Lives as the "Vouchers" tab of the pricing manager.

#include "features/pricing/offer_fields.h"

#include "services/pricing/voucher_service.h"
#include "shared/ui/record_actions_page.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class FilterChips;
} // namespace tandivo::ui

namespace tandivo::pricing {

class VouchersScreen : public ui::RecordActionsPage
{
    Q_OBJECT
public:
    explicit VouchersScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    QString currency() const;
    void showFiltered();
    QCoro::Task<> issue();
    QCoro::Task<> cancel(Voucher voucher);
    void copy(const Voucher &voucher);

    AppScope &m_scope;
    VoucherService m_vouchers;
    ui::RecordModel<Voucher> *m_shown;
    QList<Voucher> m_all;
    ui::FilterChips *m_filter;
};

} // namespace tandivo::pricing
