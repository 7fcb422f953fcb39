/*
 * Draws a combo box whose closed field shortens its text to the room there is, and offers helpers
 * to create a box and to select an item by its data. Only full-width boxes get this painting; the
 * others are plain combo boxes.
 */
#include "shared/ui/combo.h"

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tandivo::ui {

ElidedComboBox::ElidedComboBox(QWidget *parent) : QComboBox(parent)
{
    // Sizes the box by a minimum of 12 characters, not by its longest item, so one long name
    // cannot widen the form.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    view()->setTextElideMode(Qt::ElideRight);
}

void ElidedComboBox::paintEvent(QPaintEvent *event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Only the style option's copy is shortened; currentText() still returns the whole text.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QComboBox *comboBox(const QString &objectName, ComboWidth width, QWidget *parent)
{
    QComboBox *box = width == ComboWidth::full ? new ElidedComboBox(parent) : new QComboBox(parent);
    box->setObjectName(objectName);
    if (width == ComboWidth::full)
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

void selectData(QComboBox *box, const QVariant &value)
{
    const QSignalBlocker block(box);
    // findData() gives -1 when nothing matches, which clears the selection.
    box->setCurrentIndex(box->findData(value));
}

} // namespace tandivo::ui
