#include "features/auth/form_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo {

namespace {

QLabel *line(const QString &objectName, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

} // namespace

FormField::FormField(const QString &objectName, const QString &label, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)),
      m_helper(line(objectName + QStringLiteral("Helper"), QStringLiteral("color: #757575; font-size: 12px;"),
                    this)),
      m_errorLine(line(objectName + QStringLiteral("Error"),
                       QStringLiteral("color: #D32F2F; font-size: 12px;"), this))
{
    setObjectName(objectName + QStringLiteral("Field"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *caption = line(objectName + QStringLiteral("Label"), QStringLiteral("color: #49454F;"), this);
    caption->setText(label);
    caption->setBuddy(m_edit);
    m_edit->setObjectName(objectName);
    m_edit->setMinimumHeight(40);
    layout->addWidget(caption);
    layout->addWidget(m_edit);
    layout->addWidget(m_helper);
    layout->addWidget(m_errorLine);
    m_helper->hide();
    m_errorLine->hide();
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
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
    m_helper->setVisible(!m_helper->text().isEmpty() && !m_error);
}

} // namespace tandivo
