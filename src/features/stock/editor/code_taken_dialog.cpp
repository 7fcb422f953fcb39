/*
 * Two small dialogs that put a question into the shared dialog frame and leave the answer to the
 * caller. They change no product or category themselves. The second also hands out the typed name,
 * which is read from the input and so must be fetched while the dialog still exists.
 */
#include "features/stock/editor/code_taken_dialog.h"

#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::stock {

// What is shown is put together here from `owner`, and the dialog keeps no reference to the
// product afterwards.
CodeTakenDialog::CodeTakenDialog(const QString &code, const Product &owner, QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("codeTakenDialog"),
                           .title = tr("That code is already in use"),
                           .width = ui::DialogWidth::wide})
{
    body()->addWidget(ui::wrappedLabel(code + tr(" already belongs to:"), ui::TextRole::body, this,
                                       QStringLiteral("takenCode")));
    QLabel *name = ui::wrappedLabel(owner.name, ui::TextRole::rowTitle, this, QStringLiteral("ownerName"));
    body()->addWidget(name);
    body()->addWidget(ui::label(tr("SKU ") + owner.sku, ui::TextRole::helper, this));
    body()->addWidget(ui::wrappedLabel(tr("A code can only point at one product — scanning it would ring that "
                                          "one. Open it to edit, or use a different code here."),
                                       ui::TextRole::body, this));
    addDismissButton(QStringLiteral("useAnotherCode"), tr("Use another code"));
    addConfirmButton(QStringLiteral("editOwner"), tr("Edit ") + owner.name);
}

NewCategoryDialog::NewCategoryDialog(QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("newCategoryDialog"),
                           .title = tr("New Product Category"),
                           .width = ui::DialogWidth::narrow}),
      m_name(new QLineEdit)
{
    m_name->setObjectName(QStringLiteral("categoryName"));
    body()->addWidget(new ui::FormField(m_name, QStringLiteral("categoryName"), tr("Category name"), this));
    // Enter in the field confirms the dialog without a click on the button.
    connect(m_name, &QLineEdit::returnPressed, this, &NewCategoryDialog::confirm);
    addDismissButton(QStringLiteral("cancelCategory"), tr("Cancel"));
    addConfirmButton(QStringLiteral("addCategory"), tr("Add"));
    setFocusProxy(m_name);
    m_name->setFocus();
}

QString NewCategoryDialog::name() const
{
    // " Drinks " gives "Drinks", and spaces alone give an empty text, which the caller has to
    // treat as no name.
    return m_name->text().trimmed();
}

} // namespace tandivo::stock
