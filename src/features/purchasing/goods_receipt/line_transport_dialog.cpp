/*
 * Asks for a fixed transport amount for one receipt line and redraws the resulting unit cost as
 * the text changes. readAmount() serves the preview, its colour and the answer, so all three agree
 * on what counts as a number. askLineTransport() runs the dialog and takes the result from
 * answer().
 */
#include "features/purchasing/goods_receipt/line_transport_dialog.h"

#include "features/purchasing/goods_receipt/receipt_line_model.h"

#include "core/format.h"
#include "shared/ui/cell_kind.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tandivo::purchasing {

namespace {

// Gives none for text that cannot be read as a number. Infinity is refused too, because it would
// pass the sign tests in both preview() and answer().
std::optional<double> readAmount(const QString &text)
{
    const ui::CellRead r = ui::readCell(ui::CellKind::number, text.trimmed(), true);
    if (!r.value || !std::isfinite(*r.value))
        return std::nullopt;
    return r.value;
}

} // namespace

QString LineTransportDialog::preview(const ReceiptLine &line, const QString &currency, const QString &typed)
{
    const std::optional<double> amount = readAmount(typed);
    // The quantity test also guards the division. A line of 4 units at 10 with 20 typed lands at
    // 10 + 20 / 4 = 15 each; a missing unit cost counts as 0, which would give 5.
    if (amount && *amount > 0 && line.qty > 0) {
        const double cost = line.unitCost.value_or(0);
        return tr("Lands at %1 each — %2 × %3 plus the carriage.")
            .arg(format::money(currency, cost + *amount / line.qty), shortNumber(line.qty),
                 format::money(currency, cost));
    }
    return tr("Leave it empty and this line takes its share of the delivery's transport by value, as usual.");
}

LineTransportDialog::LineTransportDialog(QWidget *parent, ReceiptLine line, QString currency)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("lineTransportDialog"),
                               .title = tr("Transport · %1").arg(line.product ? line.product->name : tr("this line"))}),
      m_line(std::move(line)), m_currency(std::move(currency)), m_amount(new QLineEdit(this)),
      m_preview(ui::wrappedLabel(QString(), ui::TextRole::helper, this, QStringLiteral("transportPreview")))
{
    m_amount->setObjectName(QStringLiteral("transportAmount"));
    if (m_line.shippingCost)
        m_amount->setText(format::fixed(*m_line.shippingCost));
    // The amount is in the receipt's currency, as its costs are.
    auto *field = new ui::FormField(m_amount, QStringLiteral("transportAmount"),
                                    tr("Transport for this line (%1)").arg(m_currency), this);
    body()->addWidget(field);
    body()->addWidget(m_preview);
    // The colour test repeats the condition in preview(), so the two must change together to keep
    // the success colour on the "Lands at" text.
    auto redraw = [this] {
        const std::optional<double> amount = readAmount(m_amount->text());
        m_preview->setText(preview(m_line, m_currency, m_amount->text()));
        ui::setTextRole(m_preview, amount && *amount > 0 && m_line.qty > 0 ? ui::TextRole::success
                                                                            : ui::TextRole::helper);
    };
    connect(m_amount, &QLineEdit::textChanged, this, redraw);
    // The stored amount was set before the signal was connected, so the first preview has to be
    // drawn by hand.
    redraw();
    addDismissButton(QStringLiteral("cancelTransport"), tr("Cancel"));
    if (m_line.shippingCost) {
        QPushButton *clear = addButton(ui::ButtonRole::text, QStringLiteral("clearTransport"), tr("Clear"));
        connect(clear, &QPushButton::clicked, this, [this] {
            // Set before accept(), so that answer() gives no amount although the old figure is
            // still in the field.
            m_cleared = true;
            accept();
        });
    }
    addConfirmButton(QStringLiteral("saveTransport"), tr("Save"));
    m_amount->setFocus();
}

TransportAnswer LineTransportDialog::answer() const
{
    if (m_cleared)
        return {};
    const std::optional<double> amount = readAmount(m_amount->text());
    // Zero passes and is a fixed amount of its own: "0" answers with 0, while an empty field or
    // "-5" answers with no amount.
    if (!amount || *amount < 0)
        return {};
    return {amount};
}

QCoro::Task<std::optional<TransportAnswer>> askLineTransport(QWidget *parent, ReceiptLine line, QString currency)
{
    auto *dialog = new LineTransportDialog(parent, std::move(line), std::move(currency));
    std::function<TransportAnswer(const LineTransportDialog &)> answerOf = &LineTransportDialog::answer;
    co_return co_await ui::askDialog(dialog, std::move(answerOf));
}

} // namespace tandivo::purchasing
