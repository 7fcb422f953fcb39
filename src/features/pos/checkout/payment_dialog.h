#pragma once

// "Payment": how the customer pays the total. It opens with one cash line of
// the total (so "Validate" records an exact cash sale); the cashier may
// change amounts and methods, add lines (a split payment), apply vouchers
// checked against the service, or choose to pay online. It records nothing:
// it answers the checkout with the tenders (change off the last lines first),
// the change and the vouchers to spend.
//
// A voucher is tied to the line it added: that line counts at most the
// voucher's worth, and removing the line (or the exact-cash reset) takes the
// voucher off. A "Loyalty" line counts at most what the customer's points
// are worth, shown beside it.

#include "features/pos/checkout/tenders.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"
#include <QList>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tandivo {
class ApiClient;
class Spinner;
} // namespace tandivo

namespace tandivo::pos {

class PaymentDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    PaymentDialog(ApiClient &api, double total, double loyaltyValue, QWidget *parent = nullptr);
    ~PaymentDialog() override;

    // The answer of "Validate" as the lines stand now.
    PaymentResult result() const;
    // The answer of "Pay online".
    PaymentResult onlineResult() const;
    // Set when the dialog closed with an answer.
    const std::optional<PaymentResult> &answer() const { return m_answer; }

    double paid() const;
    bool covered() const;
    const QList<AppliedVoucher> &vouchers() const { return m_vouchers; }
    std::optional<QString> voucherError() const { return m_voucherError; }
    bool checking() const { return m_checking; }

    // The tender lines, for the cashier's keyboard and for tests.
    int lineCount() const { return int(m_lines.size()); }
    QString methodOf(int line) const;
    QComboBox *methodBox(int line) const;
    QLineEdit *amountEdit(int line) const;
    QToolButton *removeButton(int line) const;

    void addLine();
    void resetToExactCash();
    void removeLine(int line);
    QCoro::Task<> applyVoucher();
    void removeVoucher(const QString &code);

private:
    struct Line;

    void addLineOf(const QString &method, double amount, std::optional<QString> voucherCode);
    double counted(const Line &line) const;
    void release(Line &line);
    std::optional<double> capOf(const Line &line) const;
    void redraw();
    void rebuildVoucherRows();
    void finishWith(PaymentResult result);

    ApiClient &m_api;
    const double m_total;
    const double m_loyaltyValue;
    std::vector<std::unique_ptr<Line>> m_lines;
    QList<AppliedVoucher> m_vouchers;
    bool m_checking = false;
    std::optional<QString> m_voucherError;
    std::optional<PaymentResult> m_answer;
    int m_rowsShown = 0;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_linesBox;
    QLineEdit *m_code;
    QPushButton *m_apply;
    Spinner *m_spinner;
    QLabel *m_error;
    QVBoxLayout *m_voucherBox;
    QLabel *m_paid;
    QLabel *m_status;
    QPushButton *m_validate;
};

// Opens the dialog over the till and waits: the payment, or none when it was
// cancelled or went away.
QCoro::Task<std::optional<PaymentResult>> askPayment(QWidget *till, ApiClient &api, double total,
                                                     double loyaltyValue);

} // namespace tandivo::pos
