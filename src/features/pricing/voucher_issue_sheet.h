#pragma once

// Issuing a batch of vouchers: gift cards or discount codes, their value,
// minimum spend, count, expiry and note. Answers with the vouchers the
// service made.

#include "features/pricing/voucher_fields.h"
#include "services/sync/action_key.h"

#include "shared/form_sheet.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QPushButton;

namespace tandivo {
class Clock;
class VoucherService;
namespace ui {
class FilterChips;
class FormField;
} // namespace ui
} // namespace tandivo

namespace tandivo::pricing {

class VoucherIssueSheet : public FormSheet
{
    Q_OBJECT
public:
    VoucherIssueSheet(QWidget *context, VoucherService &vouchers, QString currency,
                      const Clock *clock = nullptr);

    VoucherDraft draft() const;
    // The issued vouchers, once the sheet was accepted.
    const QList<Voucher> &issued() const { return m_issued; }

private:
    void showKind();
    void refreshExpiry();
    QCoro::Task<> pickExpiry();
    QCoro::Task<> save();

    VoucherService &m_vouchers;
    // The batch confirmed again after a failure is the same batch.
    ActionKey m_issueKey;
    QString m_currency;
    const Clock *m_clock;
    QString m_kind = QStringLiteral("BALANCE");
    bool m_percent = false;
    std::optional<QDateTime> m_expiry;
    QList<Voucher> m_issued;

    ui::FilterChips *m_kindChips;
    QLabel *m_kindHelp;
    ui::FilterChips *m_percentChips;
    ui::FormField *m_value;
    ui::FormField *m_minSpend;
    ui::FormField *m_count;
    QPushButton *m_expiryBox;
    ui::FormField *m_note;
};

// Opens the sheet; the issued vouchers, or none when it closed without issuing.
QCoro::Task<std::optional<QList<Voucher>>> issueVouchers(QWidget *context, VoucherService &vouchers,
                                                         QString currency, const Clock *clock = nullptr);

} // namespace tandivo::pricing
