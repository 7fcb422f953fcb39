/*
 * Collects the tenders for one sale and answers with a PaymentResult. Validate works only while
 * covered() holds and answers with result(), which settles the entered lines against the total;
 * Pay online answers with a single online tender whatever the lines say. Both go through
 * finishWith(), which stores the answer and accepts, and askPayment() then reads it back from the
 * dialog. The payment lines live in m_lines, which the settlement walks by index and the
 * destructor must release before the fields go.
 */
#include "features/pos/checkout/payment_dialog.h"

#include "core/async.h"
#include "core/money.h"
#include "features/pos/checkout/payment_line.h"
#include "shared/icons.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/divider.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::pos {

PaymentDialog::PaymentDialog(ApiClient &api, double total, double loyaltyValue, QWidget *parent)
    : DialogFrame(
          parent,
          {.objectName = QStringLiteral("paymentDialog"), .title = tr("Payment"), .growsWithContent = true}),
      m_api(api), m_total(total), m_loyaltyValue(loyaltyValue)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    m_scroll = scroll;
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    // The lines and vouchers scroll inside the body, while the buttons added further down belong
    // to the dialog frame and do not scroll with them.
    body()->addWidget(scroll, 1);

    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(ui::label(tr("Total"), ui::TextRole::body, content));
    totalRow->addStretch(1);
    QPushButton *exact =
        ui::button(ui::ButtonRole::text, QStringLiteral("exactCash"), paymentMoney(total), content);
    ui::setTextRole(exact, ui::TextRole::figure);
    exact->setProperty("underlined", true);
    exact->setToolTip(tr("Tap for exact cash"));
    // A push button in a QDialog is an auto-default button unless told otherwise, so Enter in an
    // amount field could press it and reset what the cashier typed.
    exact->setAutoDefault(false);
    connect(exact, &QPushButton::clicked, this, &PaymentDialog::resetToExactCash);
    totalRow->addWidget(exact);
    column->addLayout(totalRow);

    // Left empty here to hold the place of the payment lines between the total and the add button.
    m_linesBox = new QVBoxLayout;
    column->addLayout(m_linesBox);
    QPushButton *add = ui::button(ui::ButtonRole::text, QStringLiteral("addPaymentMethod"),
                                  tr("Add payment method"), content);
    add->setIcon(icons::icon(Glyph::add, 18));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &PaymentDialog::addLine);
    column->addWidget(add, 0, Qt::AlignLeft);

    column->addWidget(ui::divider(content));
    auto *voucherRow = new QHBoxLayout;
    m_code = new QLineEdit(content);
    m_code->setObjectName(QStringLiteral("voucherCode"));
    m_code->setPlaceholderText(QStringLiteral("ACDEF-GHJKL"));
    m_code->setAccessibleName(tr("Voucher code"));
    m_code->setInputMethodHints(Qt::ImhUppercaseOnly);
    // Enter in the code field applies the voucher as the Apply button does, but is ignored while
    // m_checking is set, so pressing it twice does not start a second run.
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        if (!m_checking)
            startDetached(applyVoucher());
    });
    m_apply = ui::button(ui::ButtonRole::outlined, QStringLiteral("applyVoucher"), tr("Apply"), content);
    m_apply->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { startDetached(applyVoucher()); });
    m_spinner = new Spinner(20, content);
    m_spinner->setObjectName(QStringLiteral("voucherChecking"));
    m_spinner->hide();
    voucherRow->addWidget(ui::label(tr("Voucher code"), ui::TextRole::label, content));
    voucherRow->addWidget(m_code, 1);
    voucherRow->addWidget(m_apply);
    voucherRow->addWidget(m_spinner);
    column->addLayout(voucherRow);
    m_error = ui::wrappedLabel(QString(), ui::TextRole::error, content, QStringLiteral("voucherError"));
    m_error->hide();
    column->addWidget(m_error);
    m_voucherBox = new QVBoxLayout;
    column->addLayout(m_voucherBox);

    column->addWidget(ui::divider(content));
    auto *paidRow = new QHBoxLayout;
    paidRow->addWidget(ui::label(tr("Paid"), ui::TextRole::body, content));
    paidRow->addStretch(1);
    m_paid = ui::label(QString(), ui::TextRole::title, content, QStringLiteral("paidAmount"));
    paidRow->addWidget(m_paid);
    column->addLayout(paidRow);
    m_status = ui::label(QString(), ui::TextRole::title, content, QStringLiteral("paymentStatus"));
    column->addWidget(m_status);
    column->addStretch(1);

    addDismissButton(QStringLiteral("cancelPayment"), tr("Cancel"));
    QPushButton *online = addButton(ui::ButtonRole::outlined, QStringLiteral("payOnline"), tr("Pay online"));
    // Needs no covered() check, since onlineResult() carries the full total itself.
    connect(online, &QPushButton::clicked, this, [this] { finishWith(onlineResult()); });
    m_validate = addConfirmButton(QStringLiteral("validatePayment"), tr("Validate"));
    setConfirmHandler([this] {
        if (covered())
            finishWith(result());
    });
    // Enter is the amount's and the voucher code's own: each field says what it does.
    setDefaultButton(nullptr);

    // This line must be added before front() is used below, which is undefined on an empty
    // m_lines.
    addLineOf(tender::cash, total, std::nullopt);
    // The cashier types what was handed over and presses Enter.
    m_lines.front()->amount->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first digit typed replaces the whole amount instead of being
    // added to it.
    m_lines.front()->amount->selectAll();
}

PaymentDialog::~PaymentDialog()
{
    // The fields outlive this part of the dialog while it is torn down, and
    // losing the focus then still tells of an edit.
    for (const auto &l : m_lines)
        release(*l);
    // The Enter handler reads members of this class, so it is cut off before they are destroyed;
    // the field itself is deleted later, with the dialog's other child widgets.
    m_code->disconnect(this);
}

PaymentResult PaymentDialog::result() const
{
    QList<Tender> lines;
    for (const auto &l : m_lines)
        lines.push_back({l->method, counted(*l)});
    // Settled once here for the change and the voucher amounts; the loop below relies on
    // settled.lines keeping the order and number of m_lines.
    const Settlement settled = settleTenders(lines, m_total);
    // A voucher is spent for what its line records, not for its whole worth.
    QList<AppliedVoucher> spent;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> &code = m_lines[i]->voucherCode;
        // Rounded to cents before the comparison, so a leftover such as 0.004 becomes 0 and its
        // voucher is not listed as spent. A voucher line entered at 50.00 but settled at 30.00 is
        // listed with 30.00.
        const double amount = roundCents(settled.lines[qsizetype(i)].amount);
        if (code && amount > tenderEpsilon)
            spent.push_back({*code, amount});
    }
    return {appliedTenders(lines, m_total), settled.change, spent};
}

PaymentResult PaymentDialog::onlineResult() const
{
    // Lines and vouchers already entered are left out: the total is one online tender, with no
    // change and no voucher to spend.
    return {{{tender::online, roundCents(m_total)}}, 0, {}};
}

void PaymentDialog::finishWith(PaymentResult result)
{
    // The answer must be stored before accept(), because accepting ends the dialog and answerOf in
    // askPayment() reads it from there.
    m_answer = std::move(result);
    accept();
}

// --- opening ---

QCoro::Task<std::optional<PaymentResult>> askPayment(QWidget *till, ApiClient &api, double total,
                                                     double loyaltyValue)
{
    std::function<PaymentResult(const PaymentDialog &)> answerOf = [](const PaymentDialog &d) {
        return d.answer().value_or(PaymentResult{}); // set whenever it accepted
    };
    return ui::askDialog(new PaymentDialog(api, total, loyaltyValue, till), std::move(answerOf));
}

} // namespace tandivo::pos
