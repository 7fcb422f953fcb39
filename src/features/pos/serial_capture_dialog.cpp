/*
 * Collects a serial number for each unit of the requested lines, plus a warranty per line. Typing
 * re-evaluates whether the confirm button is enabled; confirming checks the fields again, stores
 * the trimmed results and accepts the dialog. The field lists are built in the order of the
 * requests, and the results keep that order, so a caller can match them by position. askSerials
 * wraps this into one awaitable call.
 */
#include "features/pos/serial_capture_dialog.h"

#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::pos {

SerialCaptureDialog::SerialCaptureDialog(QList<SerialRequest> requests, QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("serialCaptureDialog"),
                           .title = tr("Enter serial numbers"),
                           .width = ui::DialogWidth::wide}),
      m_requests(std::move(requests))
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    scroll->setWidget(content);
    body()->addWidget(scroll, 1);

    const QIcon scanIcon = icons::icon(Glyph::qrCodeScanner, 18);
    for (const SerialRequest &request : m_requests) {
        QLabel *name = ui::label(request.label, ui::TextRole::body, content, QStringLiteral("serialLine"));
        ui::setEmphasis(name, true);
        column->addWidget(name);
        QList<QLineEdit *> fields;
        // A quantity of 0 adds no fields, but its empty list is still stored below so that the
        // indexes keep matching the requests.
        for (int k = 1; k <= request.quantity; ++k) {
            const QString caption = request.quantity == 1
                                        ? tr("Serial number")
                                        : tr("Serial %1 of %2").arg(k).arg(request.quantity);
            auto *field = new QLineEdit(content);
            field->setObjectName(QStringLiteral("serialField"));
            field->setPlaceholderText(caption);
            field->setAccessibleName(caption);
            field->addAction(scanIcon, QLineEdit::LeadingPosition);
            // redraw() uses m_confirm, which is created only after this loop, so no text may be
            // set on a serial field in here.
            connect(field, &QLineEdit::textChanged, this, &SerialCaptureDialog::redraw);
            column->addWidget(ui::label(caption, ui::TextRole::label, content));
            column->addWidget(field);
            fields << field;
        }
        m_serials << fields;
        auto *warranty = new QLineEdit(
            request.warrantyMonths ? QString::number(*request.warrantyMonths) : QString(), content);
        warranty->setObjectName(QStringLiteral("warrantyField"));
        warranty->setAccessibleName(tr("Warranty (months)"));
        warranty->setMaximumWidth(200);
        // Admits digits only; the empty text also matches, which the "no warranty" case needs.
        warranty->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), warranty));
        column->addWidget(ui::label(tr("Warranty (months)"), ui::TextRole::label, content));
        column->addWidget(warranty);
        column->addWidget(ui::label(tr("Blank = no warranty"), ui::TextRole::helper, content));
        m_warranty << warranty;
    }
    column->addStretch(1);

    addDismissButton(QStringLiteral("cancelSerials"), tr("Cancel"));
    m_confirm = addConfirmButton(QStringLiteral("confirmSerials"), tr("Confirm"));
    setConfirmHandler([this] { submit(); });
    // The first request may have no fields at all, hence the second check.
    if (!m_serials.isEmpty() && !m_serials.front().isEmpty())
        m_serials.front().front()->setFocus(Qt::OtherFocusReason);
    // Sets the button's first state, since no textChanged has come from the fields yet.
    redraw();
}

// The raw texts, one list per request; trimming is left to the callers.
QList<QStringList> SerialCaptureDialog::typed() const
{
    QList<QStringList> all;
    for (const QList<QLineEdit *> &fields : m_serials) {
        QStringList line;
        for (const QLineEdit *f : fields)
            line << f->text();
        all << line;
    }
    return all;
}

// A serial of nothing but spaces counts as missing. With no fields at all the answer is true, so
// the dialog can be confirmed.
bool SerialCaptureDialog::allFilled() const
{
    for (const QStringList &line : typed()) {
        for (const QString &s : line) {
            if (s.trimmed().isEmpty())
                return false;
        }
    }
    return true;
}

std::optional<QString> SerialCaptureDialog::duplicate() const
{
    return repeatedSerial(typed());
}

void SerialCaptureDialog::submit()
{
    // submit() is public and can be called without the button, so the button's enabled state is
    // not relied on.
    if (!allFilled())
        return;
    if (const std::optional<QString> twice = duplicate()) {
        SnackBar::show(this, tr("Serial \"%1\" is entered twice.").arg(*twice));
        return;
    }
    QList<SerialResult> results;
    const QList<QStringList> all = typed();
    // m_warranty has one entry per request, so the same index fits both lists. A serial typed as "
    // A1 " is handed on as "A1".
    for (qsizetype i = 0; i < all.size(); ++i) {
        SerialResult r;
        for (const QString &s : all[i])
            r.serials << s.trimmed();
        r.warrantyMonths = warrantyFrom(m_warranty[i]->text());
        results << r;
    }
    // Stored before accept(), because accepting ends the wait in askSerials, which then reads the
    // answer from the dialog.
    m_answer = std::move(results);
    accept();
}

void SerialCaptureDialog::redraw()
{
    m_confirm->setEnabled(allFilled());
}

QCoro::Task<std::optional<QList<SerialResult>>> askSerials(QWidget *till, QList<SerialRequest> requests)
{
    // The fallback to an empty list covers a dialog accepted without going through submit();
    // reading an unset answer directly would be undefined.
    std::function<QList<SerialResult>(const SerialCaptureDialog &)> answerOf =
        [](const SerialCaptureDialog &d) { return d.answer().value_or(QList<SerialResult>{}); };
    return ui::askDialog(new SerialCaptureDialog(std::move(requests), till), std::move(answerOf));
}

} // namespace tandivo::pos
