// The payment dialog's vouchers: checked against the service, each tied
// to the tender line it added.

#include "features/pos/checkout/payment_dialog.h"

#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "features/pos/checkout/payment_line.h"
#include "services/pricing/voucher_spend.h"
#include "shared/icons.h"
#include "shared/spinner.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::pos {

// Checks the typed code and, if it is worth something, adds the voucher and its tender line. The
// code is trimmed and upper-cased first, so "ab1 " and "AB1" count as the same voucher.
QCoro::Task<> PaymentDialog::applyVoucher()
{
    const QString code = m_code->text().trimmed().toUpper();
    // Only one check runs at a time. The duplicate test below sees just the vouchers already
    // added, so two checks of the same code at once could both pass it.
    if (code.isEmpty() || m_checking)
        co_return;
    for (const AppliedVoucher &v : m_vouchers) {
        if (v.code == code) {
            m_voucherError = tr("That voucher is already on this sale.");
            redraw();
            co_return;
        }
    }
    m_checking = true;
    m_voucherError.reset();
    redraw();
    // The service is asked about the part still open: with a total of 50 and 30 counted, 20. It is
    // never asked about a negative amount.
    const double left = m_total - paid();
    // The dialog may be destroyed during the wait, so it is watched from outside and the outcome
    // is held in locals until that has been tested.
    QPointer<PaymentDialog> self(this);
    std::optional<VoucherCheck> check;
    QString failure;
    try {
        QCoro::Task<VoucherCheck> asked = VoucherSpend(m_api).check(code, left > tenderEpsilon ? left : 0);
        check = co_await std::move(asked);
    } catch (const OfflineException &) {
        failure = tr("Vouchers need a connection - the balance is held at the shop, not on this till.");
    } catch (const ApiException &e) {
        failure = e.friendlyMessage();
    } catch (...) {
        failure = tr("Could not check that code.");
    }
    // The order matters: isVisible() may only be called once self shows that the dialog still
    // exists.
    if (!self || !isVisible())
        co_return; // closed meanwhile: the answer is dropped
    m_checking = false;
    if (!check) {
        m_voucherError = failure;
    } else if (check->refusal) {
        m_voucherError = *check->refusal;
    } else if (check->worth > tenderEpsilon) {
        // The voucher goes in before its line, because addLineOf() redraws and capOf() then looks
        // for the worth in this list.
        m_vouchers.push_back({code, check->worth});
        m_code->clear();
        rebuildVoucherRows();
        addLineOf(tender::voucher, check->worth, code);
    } else {
        m_voucherError = tr("There is nothing left to pay with that voucher.");
    }
    redraw();
}

// Takes a voucher off together with its line. Unlike removeLine(), it may empty the list, and then
// puts in a cash line of 0 to keep one line there.
void PaymentDialog::removeVoucher(const QString &code)
{
    m_vouchers.removeIf([&](const AppliedVoucher &v) { return v.code == code; });
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // A line without a voucher has no code and so never matches. Duplicates are refused on
        // entry, so the search can stop at the first match.
        if (m_lines[i]->voucherCode == code) {
            release(*m_lines[i]);
            m_lines.erase(m_lines.begin() + qsizetype(i));
            break;
        }
    }
    if (m_lines.empty())
        addLineOf(tender::cash, 0, std::nullopt);
    rebuildVoucherRows();
    redraw();
}

void PaymentDialog::rebuildVoucherRows()
{
    // takeAt() hands over the layout item, which does not own its widget, so both are deleted. The
    // widget goes later because this may run from a click on that row's own button.
    while (QLayoutItem *item = m_voucherBox->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const AppliedVoucher &v : m_vouchers) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("appliedVoucher"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(icons::label(Glyph::cardGiftcard, 18, ui::color(ui::ColorRole::success), row));
        layout->addWidget(ui::label(v.code + QStringLiteral("  ·  ") + paymentMoney(v.amount),
                                    ui::TextRole::success, row, QStringLiteral("voucherWorth")));
        layout->addStretch(1);
        auto *off = new QToolButton(row);
        off->setObjectName(QStringLiteral("takeVoucherOff"));
        off->setIcon(icons::icon(Glyph::close, 16));
        off->setToolTip(tr("Take it off"));
        // Copied for the handler, since v refers to a list entry that removeVoucher() itself
        // deletes.
        const QString code = v.code;
        connect(off, &QToolButton::clicked, this, [this, code] { removeVoucher(code); });
        layout->addWidget(off);
        m_voucherBox->addWidget(row);
    }
}

} // namespace tandivo::pos
