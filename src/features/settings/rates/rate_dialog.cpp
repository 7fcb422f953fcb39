/*
 * Builds the form for one exchange rate and hands what was typed to the rates service. With a code
 * given, the code is fixed and only the rate can be edited; without one, a field for the code is
 * added. The check and the save action both read the fields through entry(), so what is checked
 * and what is sent are worked out the same way.
 */
#include "features/settings/rates/rate_dialog.h"

#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::settings {

// The title reads `code` before it is moved into m_fixedCode, because the base class is
// initialised ahead of the members. From there on only m_fixedCode may be used.
RateDialog::RateDialog(QWidget *parent, ExchangeRatesService service, const QString &base,
                       std::optional<QString> code, std::optional<double> rate)
    : DialogFrame(parent, {.objectName = QStringLiteral("rateDialog"),
                           .title = code ? tr("Rate for %1").arg(*code) : tr("Add a currency"),
                           .width = ui::DialogWidth::narrow}),
      m_service(service), m_fixedCode(std::move(code))
{
    body()->addWidget(ui::wrappedLabel(tr("What one unit is worth in %1, at the rate you actually deal at.").arg(base),
                                       ui::TextRole::helper, this, QStringLiteral("rateExplained")));
    if (!m_fixedCode) {
        auto *codeField = new ui::FormField(QStringLiteral("rateCode"), tr("Code"), this);
        codeField->setHint(tr("USD, CNY, EUR..."));
        m_code = codeField->edit();
        m_code->setMaxLength(3);
        // Every character in capitals as it is typed.
        connect(m_code, &QLineEdit::textEdited, this, [this](const QString &text) {
            // setText() puts the cursor at the end, so its place is kept and put back, or typing
            // in the middle of a code would jump. It does not emit textEdited, so this handler
            // does not call itself.
            const int at = m_code->cursorPosition();
            m_code->setText(text.toUpper());
            m_code->setCursorPosition(at);
        });
        body()->addWidget(codeField);
    }
    const QString unit = m_fixedCode ? *m_fixedCode : tr("unit");
    auto *rateField = new ui::FormField(QStringLiteral("rateValue"), tr("1 %1 =").arg(unit), this);
    m_rate = rateField->edit();
    m_rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_rate->setText(rateFieldText(rate));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(rateField, 1);
    // Level with the input, under the field's caption.
    QLabel *suffix = ui::label(base, ui::TextRole::body, this, QStringLiteral("rateSuffix"));
    suffix->setMinimumHeight(m_rate->sizeHint().height());
    row->addWidget(suffix, 0, Qt::AlignBottom);
    body()->addLayout(row);

    addDismissButton(QStringLiteral("cancelRate"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveRate"), tr("Save"));
    setConfirmCheck([this] {
        if (entry())
            return true;
        showFailure(tr("A three-letter code and a rate above zero."));
        return false;
    });
    // Dereferences entry() without a test: this relies on the check above having found an entry in
    // the same fields.
    setConfirmAction([this] { return m_service.save(*entry()); });
    QLineEdit *first = m_code ? m_code : m_rate;
    // Focus waits for the next turn of the event loop; with the field as context, the call is
    // dropped if the dialog is gone by then.
    QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

std::optional<RateEntry> RateDialog::entry() const
{
    // m_code is null exactly when m_fixedCode holds a value, so one of the two is there to read.
    return rateEntry(m_code ? m_code->text() : *m_fixedCode, m_rate->text());
}

} // namespace tandivo::settings
