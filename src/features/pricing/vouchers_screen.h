#pragma once

// The vouchers the service holds, filtered by state with a count on each
// filter, with issuing a batch, copying a code and cancelling one still
// usable. Lives as the "Vouchers" tab of the pricing manager.

#include "features/pricing/record_tab.h"

#include "services/pricing/voucher_service.h"

namespace tandivo::ui {
class FilterChips;
} // namespace tandivo::ui

namespace tandivo::pricing {

class VouchersScreen : public RecordTab
{
    Q_OBJECT
public:
    explicit VouchersScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load() override;

private:
    void showFiltered();
    QCoro::Task<> issue();
    QCoro::Task<> cancel(Voucher voucher);
    void copy(const Voucher &voucher);

    VoucherService m_vouchers;
    ui::RecordModel<Voucher> *m_shown;
    QList<Voucher> m_all;
    ui::FilterChips *m_filter;
};

} // namespace tandivo::pricing
