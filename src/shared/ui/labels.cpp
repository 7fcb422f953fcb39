/*
 * Makes labels whose text is not parsed as markup, and prepares text for widgets that read
 * mnemonics.
 */
#include "shared/ui/labels.h"

#include "shared/ui/roles.h"

#include <QLabel>

namespace tandivo::ui {

QLabel *label(const QString &text, TextRole role, QWidget *parent, const QString &objectName)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    // Set before the text, so that Qt never guesses the format from the content.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    setTextRole(l, role);
    return l;
}

QLabel *wrappedLabel(const QString &text, TextRole role, QWidget *parent, const QString &objectName)
{
    QLabel *l = label(text, role, parent, objectName);
    l->setWordWrap(true);
    return l;
}

void showText(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

QString withoutMnemonic(const QString &text)
{
    // Works on a copy, as replace changes its string: "A & B" becomes "A && B".
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace tandivo::ui
