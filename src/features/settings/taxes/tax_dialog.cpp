/*
 * Builds the form for one sales tax and hands its content to the service. The check before saving
 * and the save itself both read the fields through entry(), so they judge and send the same thing.
 */
#include "features/settings/taxes/tax_dialog.h"

#include "shared/ui/form_field.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::settings {

TaxDialog::TaxDialog(QWidget *parent, TaxesService service, std::optional<Tax> tax)
    : DialogFrame(parent, {.objectName = QStringLiteral("taxDialog"),
                           .title = tax ? tr("Edit Tax") : tr("New Tax"),
                           .width = ui::DialogWidth::narrow}),
      m_service(service)
{
    auto *nameField = new ui::FormField(QStringLiteral("taxName"), tr("Name (e.g. VAT)"), this);
    m_name = nameField->edit();
    auto *rateField = new ui::FormField(QStringLiteral("taxRate"), tr("Rate %"), this);
    m_rate = rateField->edit();
    m_rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_default = new QCheckBox(tr("Default tax for new products"), this);
    m_default->setObjectName(QStringLiteral("taxDefault"));
    if (tax) {
        // Stays empty for a new tax; save() receives it beside the entry, which tells a change
        // from an addition.
        m_id = tax->id;
        m_name->setText(tax->name);
        m_rate->setText(taxRateText(tax->rate));
        m_default->setChecked(tax->isDefault);
    }
    body()->addWidget(nameField);
    body()->addWidget(rateField);
    body()->addWidget(m_default);

    addDismissButton(QStringLiteral("cancelTax"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveTax"), tr("Save"));
    setConfirmCheck([this] {
        if (entry())
            return true;
        showFailure(tr("Enter a name and a valid rate."));
        return false;
    });
    // Dereferences entry() without testing it, so it relies on the check above having passed.
    setConfirmAction([this] { return m_service.save(m_id, *entry()); });
    // Runs once control is back in the event loop, after construction. With the field as context,
    // the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(); });
}

std::optional<TaxEntry> TaxDialog::entry() const
{
    return taxEntry(m_name->text(), m_rate->text(), m_default->isChecked());
}

} // namespace tandivo::settings
