/*
 * Stacks a caption, a line edit, a helper line and an error line into one form field. m_error
 * decides which of the two lower lines may show: setHelper and setError both test it, so they can
 * be called in any order.
 */
#include "features/auth/form_field.h"

#include "features/auth/form_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo {

FormField::FormField(const QString &objectName, const QString &label, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)),
      m_helper(formLabel(objectName + QStringLiteral("Helper"), QString(),
                         QStringLiteral("color: #757575; font-size: 12px;"), this)),
      m_errorLine(formLabel(objectName + QStringLiteral("Error"), QString(),
                            QStringLiteral("color: #D32F2F; font-size: 12px;"), this))
{
    // The plain name goes to the inner edit: for "email" the edit is "email" and this outer widget
    // "emailField".
    setObjectName(objectName + QStringLiteral("Field"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *caption =
        formLabel(objectName + QStringLiteral("Label"), label, QStringLiteral("color: #49454F;"), this);
    caption->setBuddy(m_edit);
    m_edit->setObjectName(objectName);
    m_edit->setMinimumHeight(40);
    layout->addWidget(caption);
    layout->addWidget(m_edit);
    layout->addWidget(m_helper);
    layout->addWidget(m_errorLine);
    // Both lines start hidden so that they take no room until they have text.
    m_helper->hide();
    m_errorLine->hide();
    // Focus given to the field as a whole lands in the edit.
    setFocusProxy(m_edit);
}

QString FormField::text() const
{
    return m_edit->text();
}

void FormField::setHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

void FormField::setHelper(const QString &helper)
{
    m_helper->setText(helper);
    m_helper->setVisible(!helper.isEmpty() && !m_error);
}

void FormField::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    showText(m_errorLine, m_error);
    // The helper's text is kept while an error shows, so clearing the error brings it back without
    // another setHelper call.
    m_helper->setVisible(!m_helper->text().isEmpty() && !m_error);
}

FormField *addFormField(QVBoxLayout *column, const QString &objectName, const QString &label)
{
    // The layout must already be installed on a widget, otherwise parentWidget() is null and the
    // field starts without a parent.
    auto *field = new FormField(objectName, label, column->parentWidget());
    column->addWidget(field);
    return field;
}

} // namespace tandivo
