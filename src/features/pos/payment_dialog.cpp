/*
 * Lets the cashier split a sale over several payment lines and returns the tenders, the change and
 * the vouchers used. askPayment() opens the dialog and waits; an edit of an amount, a method or a
 * voucher ends in redraw(), which works out the caps, the paid sum and whether Validate is
 * enabled. A voucher lives in two places, as an entry in m_vouchers with its worth and as a line
 * carrying its code, and both must be added and removed together. Lines are released before they
 * are destroyed, because their signal handlers hold raw pointers to them.
 */
#include "features/pos/payment_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "core/money.h"
#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "platform/finished_or_gone.h"
#include "services/pricing/voucher_spend.h"
#include "shared/icons.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::pos {

// One payment row. The widget pointers do not own anything: the fields are children of row, and Qt
// frees row through its parent or release(), at another time than this struct goes.
struct PaymentDialog::Line
{
    QString method;
    std::optional<QString> voucherCode; // the voucher this line pays with
    QWidget *row = nullptr;
    QComboBox *methods = nullptr;
    QLineEdit *amount = nullptr;
    QLabel *cap = nullptr;
    QToolButton *remove = nullptr;
};

namespace {

QString ghs(double amount)
{
    return QStringLiteral("GHS ") + format::fixed(amount, 2);
}

QFrame *paymentDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// Builds the fields from top to bottom and adds the first line last: addLineOf() calls redraw(),
// which writes to the paid, status, error, spinner and button widgets, so they must exist by then.
PaymentDialog::PaymentDialog(ApiClient &api, double total, double loyaltyValue, QWidget *parent)
    : QDialog(parent), m_api(api), m_total(total), m_loyaltyValue(loyaltyValue)
{
    setObjectName(QStringLiteral("paymentDialog"));
    setWindowTitle(tr("Payment"));
    setMinimumWidth(420);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(ui::label(tr("Payment"), ui::TextRole::title, this, QStringLiteral("dialogTitle")));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    m_scroll = scroll;
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(ui::label(tr("Total"), ui::TextRole::body, content));
    totalRow->addStretch(1);
    QPushButton *exact = ui::button(ui::ButtonRole::text, QStringLiteral("exactCash"), ghs(total), content);
    QFont big = exact->font();
    big.setPixelSize(22);
    big.setBold(true);
    big.setUnderline(true);
    exact->setFont(big);
    exact->setToolTip(tr("Tap for exact cash"));
    // A QDialog presses an auto-default button on Enter. With that off for the buttons here, Enter
    // in a field does only what the field's own returnPressed is connected to.
    exact->setAutoDefault(false);
    connect(exact, &QPushButton::clicked, this, &PaymentDialog::resetToExactCash);
    totalRow->addWidget(exact);
    column->addLayout(totalRow);

    m_linesBox = new QVBoxLayout;
    column->addLayout(m_linesBox);
    QPushButton *add = ui::button(ui::ButtonRole::text, QStringLiteral("addPaymentMethod"),
                                  tr("Add payment method"), content);
    add->setIcon(icons::icon(Glyph::add, 18));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &PaymentDialog::addLine);
    column->addWidget(add, 0, Qt::AlignLeft);

    column->addWidget(paymentDivider(content));
    auto *voucherRow = new QHBoxLayout;
    m_code = new QLineEdit(content);
    m_code->setObjectName(QStringLiteral("voucherCode"));
    m_code->setPlaceholderText(QStringLiteral("ACDEF-GHJKL"));
    m_code->setAccessibleName(tr("Voucher code"));
    m_code->setInputMethodHints(Qt::ImhUppercaseOnly);
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        // Apply is hidden during a check, but Enter still works in the field, so the flag is
        // tested here.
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

    column->addWidget(paymentDivider(content));
    auto *paidRow = new QHBoxLayout;
    paidRow->addWidget(ui::label(tr("Paid"), ui::TextRole::body, content));
    paidRow->addStretch(1);
    m_paid = ui::label(QString(), ui::TextRole::title, content, QStringLiteral("paidAmount"));
    paidRow->addWidget(m_paid);
    column->addLayout(paidRow);
    m_status = ui::label(QString(), ui::TextRole::title, content, QStringLiteral("paymentStatus"));
    column->addWidget(m_status);
    column->addStretch(1);

    QPushButton *cancel =
        ui::button(ui::ButtonRole::text, QStringLiteral("cancelPayment"), tr("Cancel"), this);
    QPushButton *online =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("payOnline"), tr("Pay online"), this);
    m_validate = ui::button(ui::ButtonRole::filled, QStringLiteral("validatePayment"), tr("Validate"), this);
    cancel->setAutoDefault(false);
    online->setAutoDefault(false);
    m_validate->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(online, &QPushButton::clicked, this, [this] { finishWith(onlineResult()); });
    connect(m_validate, &QPushButton::clicked, this, [this] {
        if (covered())
            finishWith(result());
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(online);
    buttons->addWidget(m_validate);
    outer->addLayout(buttons);

    addLineOf(tender::cash, total, std::nullopt);
    // The cashier types what was handed over and presses Enter.
    m_lines.front()->amount->setFocus(Qt::OtherFocusReason);
    m_lines.front()->amount->selectAll();
}

PaymentDialog::~PaymentDialog()
{
    // The fields outlive this part of the dialog while it is torn down, and
    // losing the focus then still tells of an edit.
    for (const auto &l : m_lines)
        release(*l);
    m_code->disconnect(this);
}

// --- lines ---

void PaymentDialog::addLineOf(const QString &method, double amount, std::optional<QString> voucherCode)
{
    // The line lives on the heap, so l stays valid in the handlers below while m_lines grows or
    // shifts. release() must cut those handlers before the line is destroyed.
    auto line = std::make_unique<Line>();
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
    // Connected after the items are in: filling the box would otherwise call redraw() before the
    // line is in m_lines.
    connect(l->methods, &QComboBox::currentTextChanged, this, [this, l](const QString &text) {
        l->method = text.isEmpty() ? tender::cash : text;
        redraw();
    });
    l->amount = new QLineEdit(format::fixed(amount, 2), l->row);
    l->amount->setObjectName(QStringLiteral("tenderAmount"));
    l->amount->setAccessibleName(tr("Amount"));
    l->amount->setPlaceholderText(tr("Amount"));
    // Digits with at most one point, spaces around them: "12.50", ".5" and an empty field pass, a
    // sign or a comma does not. Half-typed values must pass, because QLineEdit holds back
    // returnPressed and editingFinished while its validator does not accept the text.
    l->amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*\\d*[.]?\\d*\\s*")), l->amount));
    connect(l->amount, &QLineEdit::textChanged, this, &PaymentDialog::redraw);
    // Enter pays: click() does nothing while Validate is disabled, so an uncovered sale stays
    // open. An amount above its cap does no harm here, since result() takes the capped amounts.
    connect(l->amount, &QLineEdit::returnPressed, m_validate, &QPushButton::click);
    // More than the line may count is brought back to what it counts.
    connect(l->amount, &QLineEdit::editingFinished, this, [this, l] {
        // With a cap of 50, a typed 80 becomes "50.00" once the field is left, and setText()
        // brings on a redraw() through textChanged. Until then counted() already limits the
        // amount, so the text is not changed under the cashier's fingers.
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
        // The index is looked up at the click, because other lines may have gone since this one
        // was added.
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

// Detaches a line from the dialog before the caller drops its struct. The removals, the reset to
// cash and the destructor all go through here; a new way of destroying a line must do so too.
void PaymentDialog::release(Line &line)
{
    // Its fields go later; until then nothing of theirs may reach this dialog
    // (losing the focus still tells of an edit).
    line.amount->disconnect(this);
    line.methods->disconnect(this);
    line.remove->disconnect(this);
    // Enter goes straight to Validate, so cutting the connections to this does not cover it.
    line.amount->disconnect(m_validate);
    line.row->hide();
    // Deferred, because the row's own remove button may be the sender of the click being handled.
    line.row->deleteLater();
}

void PaymentDialog::addLine()
{
    QStringList used;
    for (const auto &l : m_lines)
        used << l->method;
    // The new line is preset with what is still owed: a total of 100 with 60 paid gives 40, and a
    // covered sale gives 0.
    const double left = m_total - paid();
    addLineOf(nextMethod(paymentMethods(m_loyaltyValue), used), left > tenderEpsilon ? left : 0,
              std::nullopt);
    m_lines.back()->amount->setFocus(Qt::TabFocusReason);
    m_lines.back()->amount->selectAll();
}

void PaymentDialog::removeLine(int index)
{
    // An index out of range is ignored, and so is the last remaining line. removeVoucher() may
    // take the last one, but puts a cash line in its place.
    if (index < 0 || index >= lineCount() || lineCount() <= 1)
        return;
    // Moved out before the erase, so the line outlives its slot: its voucher code and widgets are
    // needed below.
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
    for (const auto &l : m_lines)
        release(*l);
    m_lines.clear();
    // The code entries must go with the lines, or result() would still report these vouchers as
    // used.
    m_vouchers.clear(); // their lines are gone: nothing of them is spent
    rebuildVoucherRows();
    addLineOf(tender::cash, m_total, std::nullopt);
}

// The most a line may count, or none when tenderCap() sets no limit. The worth of a voucher line
// comes from m_vouchers, so the voucher must be listed there before its line is drawn.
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

// What a line contributes, whatever its field says: a typed 80 under a cap of 50 counts 50. paid()
// and result() both go through here, so they start from the same amounts.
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

// Lines count from 0. Here and in the accessors below, at() throws std::out_of_range for an index
// outside the list.
QString PaymentDialog::methodOf(int line) const
{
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

// Tenders and change are worked out from the capped amounts. m_vouchers goes along as it stands,
// so it must match the voucher lines.
PaymentResult PaymentDialog::result() const
{
    QList<Tender> lines;
    for (const auto &l : m_lines)
        lines.push_back({l->method, counted(*l)});
    const double sum = paid();
    return {appliedTenders(lines, m_total), changeFor(sum, m_total), m_vouchers};
}

// Paying online sets the typed lines aside: one online tender for the whole rounded total, no
// change, and no vouchers even if some are on the dialog.
PaymentResult PaymentDialog::onlineResult() const
{
    return {{{tender::online, roundCents(m_total)}}, 0, {}};
}

// The answer is stored before accept(), because accept() ends the wait in askPayment(), which then
// reads answer().
void PaymentDialog::finishWith(PaymentResult result)
{
    m_answer = std::move(result);
    accept();
}

// --- vouchers ---

QCoro::Task<> PaymentDialog::applyVoucher()
{
    const QString code = m_code->text().trimmed().toUpper();
    if (code.isEmpty() || m_checking)
        co_return;
    for (const AppliedVoucher &v : m_vouchers) {
        if (v.code == code) {
            m_voucherError = tr("That voucher is already on this sale.");
            redraw();
            co_return;
        }
    }
    // Set before the wait: a second Enter or click returns at once, and redraw() swaps Apply for
    // the spinner.
    m_checking = true;
    m_voucherError.reset();
    redraw();
    // What a voucher could still pay: 30 for a total of 100 with 70 paid, 0 when the sale is
    // covered.
    const double left = m_total - paid();
    // The dialog may be deleted during the wait; the guard is then null, while this would dangle.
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
    // self is tested first, since isVisible() already reads this.
    if (!self || !isVisible())
        co_return; // closed meanwhile: the answer is dropped
    m_checking = false;
    if (!check) {
        m_voucherError = failure;
    } else if (check->refusal) {
        m_voucherError = *check->refusal;
    } else if (check->worth > tenderEpsilon) {
        // Listed before its line is added: addLineOf() redraws, and capOf() looks up the worth
        // here. The code field is cleared on success only, so a refused code can be corrected.
        m_vouchers.push_back({code, check->worth});
        m_code->clear();
        rebuildVoucherRows();
        addLineOf(tender::voucher, check->worth, code);
    } else {
        m_voucherError = tr("There is nothing left to pay with that voucher.");
    }
    redraw();
}

void PaymentDialog::removeVoucher(const QString &code)
{
    m_vouchers.removeIf([&](const AppliedVoucher &v) { return v.code == code; });
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i]->voucherCode == code) {
            release(*m_lines[i]);
            m_lines.erase(m_lines.begin() + qsizetype(i));
            break;
        }
    }
    // Reached when the voucher's line was the last one left. The cash line starts at 0, so it adds
    // nothing to the paid sum until an amount is typed.
    if (m_lines.empty())
        addLineOf(tender::cash, 0, std::nullopt);
    rebuildVoucherRows();
    redraw();
}

// Draws the rows anew from m_vouchers. takeAt() hands over the layout item, which is deleted here,
// but the widget needs its own deletion, deferred because this may run inside a click on that
// row's button.
void PaymentDialog::rebuildVoucherRows()
{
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
        layout->addWidget(ui::label(v.code + QStringLiteral("  ·  ") + ghs(v.amount), ui::TextRole::success,
                                    row, QStringLiteral("voucherWorth")));
        layout->addStretch(1);
        auto *off = new QToolButton(row);
        off->setObjectName(QStringLiteral("takeVoucherOff"));
        off->setIcon(icons::icon(Glyph::close, 16));
        off->setToolTip(tr("Take it off"));
        // The handler keeps its own copy, as removeVoucher() erases the entry that v refers to.
        const QString code = v.code;
        connect(off, &QToolButton::clicked, this, [this, code] { removeVoucher(code); });
        layout->addWidget(off);
        m_voucherBox->addWidget(row);
    }
}

// --- drawing ---

void PaymentDialog::redraw()
{
    for (const auto &l : m_lines) {
        l->remove->setEnabled(m_lines.size() > 1);
        const std::optional<double> cap = capOf(*l);
        ui::showText(l->cap, cap ? std::optional<QString>(tr("up to %1").arg(ghs(*cap))) : std::nullopt);
    }
    const double sum = paid();
    m_paid->setText(ghs(sum));
    const double change = changeFor(sum, m_total);
    // For a total of 100, 80 paid shows "Remaining: GHS 20.00". A difference within tenderEpsilon
    // either way reads as paid in full.
    if (m_total - sum > tenderEpsilon) {
        m_status->setText(tr("Remaining: %1").arg(ghs(m_total - sum)));
        ui::setTextRole(m_status, ui::TextRole::error);
    } else if (change > tenderEpsilon) {
        m_status->setText(tr("Change: %1").arg(ghs(change)));
        ui::setTextRole(m_status, ui::TextRole::success);
    } else {
        m_status->setText(tr("Paid in full"));
        ui::setTextRole(m_status, ui::TextRole::success);
    }
    m_validate->setEnabled(covers(sum, m_total));
    // A line or voucher more or less: the dialog grows or shrinks with it.
    const int rows = lineCount() + int(m_vouchers.size()) + (m_voucherError ? 1 : 0);
    // Two lines, one voucher and an error make 4. The size is touched only when this count
    // changes, so typing an amount does not resize the dialog.
    if (rows != m_rowsShown) {
        m_rowsShown = rows;
        // Queued to the event loop, so changes made later in the same handler are in before the
        // content is measured. With this as the context, the call is dropped if the dialog goes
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

// --- opening ---

QCoro::Task<std::optional<PaymentResult>> askPayment(QWidget *till, ApiClient &api, double total,
                                                     double loyaltyValue)
{
    auto *dialog = new PaymentDialog(api, total, loyaltyValue, till);
    QPointer<PaymentDialog> guard(dialog);
    // The wait is set up before open(), so that an early end is not missed; open() itself returns
    // at once.
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    std::optional<PaymentResult> answer;
    // Accepting gives the answer; a rejection, or a dialog that went with its till, gives none.
    // The answer is taken before the deletion, which is deferred since the dialog may still be on
    // the call stack.
    if (guard) {
        if (result && *result == QDialog::Accepted)
            answer = guard->answer();
        guard->deleteLater();
    }
    co_return answer;
}

} // namespace tandivo::pos
