/*
 * Builds the two plain widgets that settings pages repeat, without a parent, so the caller has to
 * place them in a layout or give them one.
 */
#include "shared/ui/settings_rows.h"

#include "shared/ui/labels.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tandivo::ui {

QCheckBox *switchRow(const QString &text, const QString &objectName)
{
    // Qt reads an ampersand in a check box's text as a shortcut mark.
    auto *box = new QCheckBox(withoutMnemonic(text));
    box->setObjectName(objectName);
    return box;
}

QLineEdit *hintedField(const QString &label, const QString &text, const QString &objectName)
{
    auto *field = new QLineEdit(text);
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setToolTip(label);
    return field;
}

} // namespace tandivo::ui
