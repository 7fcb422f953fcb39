/*
 * Makes small widgets with their object names and looks already set, and reads typed decimals.
 * Each widget is created under the given parent, which owns it through Qt's object tree.
 */
#include "shared/form_parts.h"

#include "shared/spinner.h"

#include "core/json_convert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tandivo {

QLabel *plainLabel(const QString &objectName, const QString &text, const QString &styleSheet, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // The default format guesses from the content, so a text that looks like HTML would be
    // rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setStyleSheet(styleSheet);
    return label;
}

QLabel *wrappedLabel(const QString &objectName, const QString &text, const QString &styleSheet,
                     QWidget *parent)
{
    QLabel *label = plainLabel(objectName, text, styleSheet, parent);
    label->setWordWrap(true);
    return label;
}

double decimalOrZero(const QString &typed)
{
    const QByteArray utf8 = typed.trimmed().toUtf8();
    // The view points into utf8, which must therefore stay a named variable until parsing is done.
    // A typed "0" and unreadable text both give 0, so a caller that must tell them apart has to
    // check the text itself.
    return json::parseDecimal(std::string_view(utf8.constData(), size_t(utf8.size()))).value_or(0);
}

QPushButton *filledButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("filled", true);
    return button;
}

Spinner *addBusySpinner(QPushButton *button)
{
    auto *spinner = new Spinner(16, button, Qt::white);
    // The row becomes the button's own layout. A widget can have only one, so call this once for a
    // button that has no layout yet.
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(12, 0, 0, 0);
    row->addWidget(spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    spinner->hide();
    return spinner;
}

QWidget *dragHandle(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dragHandle"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    auto *bar = new QWidget(row);
    // Asks Qt to paint the style sheet's background on this otherwise empty widget.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedSize(32, 4);
    // A radius of 2 is half the bar's height of 4, which makes its ends round.
    bar->setStyleSheet(QStringLiteral("background: #C4C4C4; border-radius: 2px;"));
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    return row;
}

} // namespace tandivo
