/*
 * Collects one serial per unit and one warranty per request, and turns them into a list of results
 * in request order. The constructor flattens the requests into table rows, and m_firstRow maps a
 * request and unit back to a row. Each linesChanged signal leads to redraw(), which enables the
 * confirm button according to allFilled(). Confirming runs submit(), which checks for blanks and
 * repeats, fills m_answer and only then accepts. askSerials() wraps this in a task that reads the
 * answer from the dialog.
 */
#include "features/pos/checkout/serial_capture_dialog.h"

#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"
#include "shared/ui/roles.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tandivo::pos {

namespace {

constexpr int kTableWidth = 640;

} // namespace

SerialCaptureDialog::SerialCaptureDialog(QList<SerialRequest> requests, QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("serialCaptureDialog"),
                           .title = tr("Enter serial numbers"),
                           .width = ui::DialogWidth::content}),
      m_requests(std::move(requests))
{
    QList<SerialUnit> units;
    // Requests with quantities 2 and 3 give m_firstRow = {0, 2} and five rows, so unit 2 of
    // request 1 is row 4. A quantity of 0 adds no row but still gets its entry, which keeps
    // m_firstRow aligned with m_requests.
    for (int r = 0; r < m_requests.size(); ++r) {
        const SerialRequest &request = m_requests.at(r);
        m_firstRow << int(units.size());
        for (int k = 1; k <= request.quantity; ++k) {
            units.append({.request = r,
                          .item = request.label,
                          .caption = request.quantity == 1
                                         ? tr("Serial number")
                                         : tr("Serial %1 of %2").arg(k).arg(request.quantity)});
        }
    }
    m_model = new ui::LineModel<SerialUnit>(
        {{.title = tr("Item"), .text = [](const SerialUnit &u) { return u.item; }, .stretch = 2},
         {.title = tr("Unit"), .text = [](const SerialUnit &u) { return u.caption; }, .width = 150},
         {.title = tr("Serial number"),
          .name = QStringLiteral("serialField"),
          .text = [](const SerialUnit &u) { return u.serial; },
          .write = [](SerialUnit &u, const ui::CellInput &in) { u.serial = in.text; },
          .stretch = 3}},
        this);
    m_model->setLines(std::move(units));
    m_table = new ui::LineTable(m_model, QStringLiteral("serialTable"), this);
    // Room for the item's name and eight units at a time; the rest scroll.
    m_table->setMinimumSize(kTableWidth, 9 * m_table->rowHeight());
    body()->addWidget(m_table, 1);
    // Connected only after the lines are loaded: redraw() uses m_confirm, which is not set until
    // the buttons are added further down. The explicit redraw() at the end sets the button's first
    // state.
    connect(m_model, &ui::LineTableModel::linesChanged, this, &SerialCaptureDialog::redraw);

    auto *warranties = new QWidget(this);
    auto *form = new QFormLayout(warranties);
    form->setContentsMargins(0, 0, 0, 0);
    // One field per request, even one without units, because submit() pairs m_warranty with the
    // serial lists by index.
    for (const SerialRequest &request : m_requests) {
        auto *warranty = new QLineEdit(
            request.warrantyMonths ? QString::number(*request.warrantyMonths) : QString(), warranties);
        warranty->setObjectName(QStringLiteral("warrantyField"));
        warranty->setAccessibleName(tr("%1: warranty (months)").arg(request.label));
        warranty->setPlaceholderText(tr("Blank = no warranty"));
        warranty->setMaximumWidth(200);
        // Digits only, so no sign or decimal point can be typed; the empty text also matches and
        // stands for no warranty.
        warranty->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), warranty));
        form->addRow(ui::label(tr("%1: warranty (months)").arg(request.label), ui::TextRole::label, warranties),
                     warranty);
        m_warranty << warranty;
    }
    body()->addWidget(warranties);

    addDismissButton(QStringLiteral("cancelSerials"), tr("Cancel"));
    m_confirm = addConfirmButton(QStringLiteral("confirmSerials"), tr("Confirm"));
    setConfirmHandler([this] { submit(); });
    if (m_model->lineCount() > 0) {
        m_table->setCurrentIndex(m_model->index(0, serialColumn));
        m_table->setFocus(Qt::OtherFocusReason);
    }
    redraw();
}

// Both numbers count from 0, unlike the captions. The unit must be below the request's quantity:
// with quantities 2 and 3, unit 2 of request 0 would land on row 2, the first unit of request 1.
const SerialUnit &SerialCaptureDialog::unit(int request, int unit) const
{
    return m_model->line(rowOf(request, unit));
}

void SerialCaptureDialog::setSerial(int request, int unit, const QString &serial)
{
    m_model->setData(m_model->index(rowOf(request, unit), serialColumn), serial, Qt::EditRole);
}

QList<QStringList> SerialCaptureDialog::typed() const
{
    // Sized by requests rather than by rows, so a request without units keeps an empty list in its
    // place.
    QList<QStringList> all(m_requests.size());
    for (const SerialUnit &u : m_model->lines())
        all[u.request] << u.serial;
    return all;
}

bool SerialCaptureDialog::allFilled() const
{
    for (const SerialUnit &u : m_model->lines()) {
        // White space alone does not count as a serial. With no rows at all the result is true,
        // and the dialog can be confirmed.
        if (u.serial.trimmed().isEmpty())
            return false;
    }
    return true;
}

std::optional<QString> SerialCaptureDialog::duplicate() const
{
    return repeatedSerial(typed());
}

void SerialCaptureDialog::submit()
{
    // Checked again here because submit() is public and can be called without going through the
    // button.
    if (!allFilled())
        return;
    if (const std::optional<QString> twice = duplicate()) {
        SnackBar::show(this, tr("Serial \"%1\" is entered twice.").arg(*twice));
        return;
    }
    QList<SerialResult> results;
    const QList<QStringList> all = typed();
    for (qsizetype i = 0; i < all.size(); ++i) {
        SerialResult r;
        for (const QString &s : all[i])
            r.serials << s.trimmed();
        r.warrantyMonths = warrantyFrom(m_warranty[i]->text());
        results << r;
    }
    // Stored before accept(), so that whoever reacts to the dialog closing already finds the
    // answer.
    m_answer = std::move(results);
    accept();
}

void SerialCaptureDialog::redraw()
{
    m_confirm->setEnabled(allFilled());
}

QCoro::Task<std::optional<QList<SerialResult>>> askSerials(QWidget *till, QList<SerialRequest> requests)
{
    std::function<QList<SerialResult>(const SerialCaptureDialog &)> answerOf =
        [](const SerialCaptureDialog &d) { return d.answer().value_or(QList<SerialResult>{}); };
    return ui::askDialog(new SerialCaptureDialog(std::move(requests), till), std::move(answerOf));
}

} // namespace tandivo::pos
