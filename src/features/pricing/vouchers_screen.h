#pragma once

// The vouchers the service holds, filtered by state with a count on each
// filter, with issuing a batch, copying a code and cancelling one still
// usable. Lives as the "Vouchers" tab of the pricing manager.

#include "services/pricing/voucher_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QPushButton;

namespace tandivo {
class AppScope;
namespace ui {
class FilterChips;
class RecordListView;
template <typename R> class RecordModel;
} // namespace ui
} // namespace tandivo

namespace tandivo::pricing {

class VouchersScreen : public QWidget
{
    Q_OBJECT
public:
    explicit VouchersScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    void showFiltered();
    QCoro::Task<> issue();
    QCoro::Task<> cancel(json::bj::object voucher);
    void copy(const json::bj::object &voucher);
    std::optional<json::bj::object> selected() const;
    void updateActions();
    QString currency() const;

    AppScope &m_scope;
    VoucherService m_vouchers;
    QList<json::bj::object> m_all;
    ui::FilterChips *m_filter;
    ui::RecordModel<json::bj::object> *m_model;
    ui::RecordListView *m_list;
    QPushButton *m_copy;
    QPushButton *m_cancel;
};

} // namespace tandivo::pricing
