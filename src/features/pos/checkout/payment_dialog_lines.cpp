// The payment dialog's tender lines: adding, removing, what each counts
// (a voucher's or a loyalty line up to its cap), and the redraw that follows.

#include "features/pos/checkout/payment_dialog.h"

#include "features/pos/checkout/payment_line.h"
#include "shared/icons.h"
#include "shared/spinner.h"
#include "shared/ui/combo.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::pos {

// Builds the row completely before the line joins m_lines, then redraws once with the new line
// counted. A line with a voucher code offers only the voucher method and is locked to it; another
// line offers the methods paymentMethods() gives.
void PaymentDialog::addLineOf(const QString &method, double amount, std::optional<QString> voucherCode)
{
    auto line = std::make_unique<Line>();
    // The handlers below keep this raw pointer. It stays good while m_lines grows or shrinks,
    // because the list moves the unique_ptr and not the Line itself.
    Line *l = line.get();
    l->method = method;
    l->voucherCode = std::move(voucherCode);
    l->row = new QWidget(this);
    auto *row = new QHBoxLayout(l->row);
    row->setContentsMargins(0, 0, 0, 0);
    l->methods = ui::comboBox(QStringLiteral("tenderMethod"), ui::ComboWidth::content, l->row);
    if (l->voucherCode) {
        l->methods->addItem(tender::voucher);
        l->methods->setEnabled(false); // the line belongs to its voucher
    } else {
        l->methods->addItems(paymentMethods(m_loyaltyValue));
        l->methods->setCurrentText(method);
    }
    // Connected only after the box is filled, so filling it does not set off a redraw while the
    // line is still outside m_lines.
    connect(l->methods, &QComboBox::currentTextChanged, this, [this, l](const QString &text) {
        l->method = text.isEmpty() ? tender::cash : text;
        redraw();
    });
    l->amount = new QLineEdit(format::fixed(amount, 2), l->row);
    l->amount->setObjectName(QStringLiteral("tenderAmount"));
    l->amount->setAccessibleName(tr("Amount"));
    l->amount->setPlaceholderText(tr("Amount"));
    l->amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*\\d*[.]?\\d*\\s*")), l->amount));
    connect(l->amount, &QLineEdit::textChanged, this, &PaymentDialog::redraw);
    // click() does nothing on a disabled button, so Enter is without effect while the lines do not
    // cover the total.
    connect(l->amount, &QLineEdit::returnPressed, m_validate, &QPushButton::click);
    // More than the line may count is brought back to what it counts.
    connect(l->amount, &QLineEdit::editingFinished, this, [this, l] {
        // With a cap of 20 and 35 typed, the field turns to 20.00 once editing ends. Until then
        // the text stays as typed, but counted() already takes only 20.
        const std::optional<double> cap = capOf(*l);
        if (cap && tenderAmount(l->amount->text()) > *cap + tenderEpsilon)
            l->amount->setText(format::fixed(*cap, 2));
    });
    l->cap = ui::label(QString(), ui::TextRole::caption, l->row, QStringLiteral("tenderCap"));
    l->remove = new QToolButton(l->row);
    l->remove->setObjectName(QStringLiteral("removeTender"));
    l->remove->setIcon(icons::icon(Glyph::close, 18));
    l->remove->setToolTip(tr("Remove"));
    connect(l->remove, &QToolButton::clicked, this, [this, l] {
        // The index is looked up at the click, since removing an earlier line shifts the ones
        // after it.
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].get() == l)
                return removeLine(int(i));
        }
    });
    row->addWidget(l->methods);
    row->addWidget(l->amount, 1);
    row->addWidget(l->cap);
    row->addWidget(l->remove);
    m_linesBox->addWidget(l->row);
    m_lines.push_back(std::move(line));
    redraw();
}

// Cuts a line's widgets off from the dialog. It must run before the Line is freed: the handlers
// hold a raw pointer to it, and the widgets outlive it until the event loop deletes them.
void PaymentDialog::release(Line &line)
{
    // Its fields go later; until then nothing of theirs may reach this dialog
    // (losing the focus still tells of an edit).
    line.amount->disconnect(this);
    line.methods->disconnect(this);
    line.remove->disconnect(this);
    // Enter goes straight to the Validate button, so disconnecting from this dialog does not cover
    // it.
    line.amount->disconnect(m_validate);
    line.row->hide();
    // The removal may come from a click on this row's own button, which must not be deleted while
    // its signal is still running.
    line.row->deleteLater();
}

void PaymentDialog::addLine()
{
    QStringList used;
    for (const auto &l : m_lines)
        used << l->method;
    // With a total of 50 and 30 counted so far, the new line opens at 20.00; once the total is
    // reached it opens at 0.
    const double left = m_total - paid();
    addLineOf(nextMethod(paymentMethods(m_loyaltyValue), used), left > tenderEpsilon ? left : 0,
              std::nullopt);
    // addLineOf() appends, so the last line is the new one. Its amount is selected so that typing
    // replaces it.
    m_lines.back()->amount->setFocus(Qt::TabFocusReason);
    m_lines.back()->amount->selectAll();
}

// Ignores an index out of range and refuses to remove the only line, so the dialog keeps at least
// one. A voucher line takes its voucher along, matched by code.
void PaymentDialog::removeLine(int index)
{
    if (index < 0 || index >= lineCount() || lineCount() <= 1)
        return;
    // Taken out of the list first but kept alive here, since its voucher code and widgets are
    // still needed below.
    std::unique_ptr<Line> line = std::move(m_lines[size_t(index)]);
    m_lines.erase(m_lines.begin() + index);
    if (line->voucherCode)
        m_vouchers.removeIf([&](const AppliedVoucher &v) { return v.code == *line->voucherCode; });
    release(*line);
    rebuildVoucherRows();
    redraw();
}

void PaymentDialog::resetToExactCash()
{
    // Each line is released before clear() frees it. The list is empty only until addLineOf() puts
    // the cash line in, which also redraws.
    for (const auto &l : m_lines)
        release(*l);
    m_lines.clear();
    m_vouchers.clear(); // their lines are gone: nothing of them is spent
    rebuildVoucherRows();
    addLineOf(tender::cash, m_total, std::nullopt);
}

// Finds the most a line may count; an empty answer means no limit. A voucher line's worth is
// looked up in m_vouchers by code, so the voucher has to be listed there before its line is drawn.
std::optional<double> PaymentDialog::capOf(const Line &line) const
{
    std::optional<double> worth;
    if (line.voucherCode) {
        for (const AppliedVoucher &v : m_vouchers) {
            if (v.code == *line.voucherCode)
                worth = v.amount;
        }
    }
    return tenderCap(line.method, worth, m_loyaltyValue);
}

double PaymentDialog::counted(const Line &line) const
{
    const double typed = tenderAmount(line.amount->text());
    const std::optional<double> cap = capOf(line);
    return cap ? std::min(typed, *cap) : typed;
}

double PaymentDialog::paid() const
{
    double sum = 0;
    for (const auto &l : m_lines)
        sum += counted(*l);
    return sum;
}

bool PaymentDialog::covered() const
{
    return covers(paid(), m_total);
}

QString PaymentDialog::methodOf(int line) const
{
    // at() throws for an index out of range, here and in the three accessors below, whereas
    // removeLine() ignores one.
    return m_lines.at(size_t(line))->method;
}
QComboBox *PaymentDialog::methodBox(int line) const
{
    return m_lines.at(size_t(line))->methods;
}
QLineEdit *PaymentDialog::amountEdit(int line) const
{
    return m_lines.at(size_t(line))->amount;
}
QToolButton *PaymentDialog::removeButton(int line) const
{
    return m_lines.at(size_t(line))->remove;
}

// --- drawing ---

void PaymentDialog::redraw()
{
    // Runs on every change of an amount or method as well as when lines come and go, so caps, sums
    // and the Validate button follow the typing.
    for (const auto &l : m_lines) {
        l->remove->setEnabled(m_lines.size() > 1);
        const std::optional<double> cap = capOf(*l);
        ui::showText(l->cap,
                     cap ? std::optional<QString>(tr("up to %1").arg(paymentMoney(*cap))) : std::nullopt);
    }
    const double sum = paid();
    m_paid->setText(paymentMoney(sum));
    const double change = result().change;
    // A shortfall is tested first, then change. With a total of 50, 30 counted shows 20 remaining;
    // differences within tenderEpsilon read as paid in full.
    if (m_total - sum > tenderEpsilon) {
        m_status->setText(tr("Remaining: %1").arg(paymentMoney(m_total - sum)));
        ui::setTextRole(m_status, ui::TextRole::error);
    } else if (change > tenderEpsilon) {
        m_status->setText(tr("Change: %1").arg(paymentMoney(change)));
        ui::setTextRole(m_status, ui::TextRole::success);
    } else {
        m_status->setText(tr("Paid in full"));
        ui::setTextRole(m_status, ui::TextRole::success);
    }
    m_validate->setEnabled(covers(sum, m_total));
    // A line or voucher more or less: the dialog grows or shrinks with it.
    const int rows = lineCount() + int(m_vouchers.size()) + (m_voucherError ? 1 : 0);
    // Resized only when the number of rows differs, so typing an amount does not make the dialog
    // jump.
    if (rows != m_rowsShown) {
        m_rowsShown = rows;
        // Put off to the next turn of the event loop, when the rows added or hidden now can show
        // in the size hint. With this as context, the call is dropped if the dialog is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            // Up to a height that fits the till's window; beyond it the content scrolls.
            m_scroll->setMinimumHeight(std::min(m_content->sizeHint().height(), 520));
            adjustSize();
        });
    }
    m_apply->setVisible(!m_checking);
    m_spinner->setVisible(m_checking);
    ui::showText(m_error, m_voucherError);
}

} // namespace tandivo::pos
