/*
 * Small factories that give the device settings one look, with fonts, spacing and colours fixed
 * here. text() underlies the labels, column() the vertical stacks and across() the free-standing
 * rows. What they return has no parent yet: adding it to a widget's layout gives it an owner, and
 * until then the caller holds it.
 */
#include "features/hardware/settings_form.h"

#include "features/hardware/elided_combo_box.h"
#include "shared/form_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tandivo::hardware::settings_form {

namespace {

// Wrapping lets a long text grow downwards instead of widening the card around it.
QLabel *text(const QString &s, const QString &style, const QString &objectName = QString())
{
    QLabel *label = plainLabel(objectName, s, style, nullptr);
    label->setWordWrap(true);
    return label;
}

// Passing the owner to the layout also installs it there, so the owner must not have a layout yet.
// Margins start at 0; Card sets its own afterwards.
QVBoxLayout *column(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A bare widget that lays its children out in a row, 12 px apart.
std::pair<QWidget *, QHBoxLayout *> across()
{
    auto *w = new QWidget;
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return {w, layout};
}

} // namespace

Card::Card(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("tillCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name because QLabel is a QFrame too: a bare QFrame rule would
    // draw the border and background around each label in the card as well.
    setStyleSheet(QStringLiteral("QFrame#tillCard { background: #F8F1F6; border: 1px solid #E7DDE4;"
                                 " border-radius: 12px; }"));
    m_column = column(this, 6);
    m_column->setContentsMargins(16, 16, 16, 16);
}

void Card::add(QWidget *w)
{
    m_column->addWidget(w);
}

Section::Section(const QString &title, QWidget *parent) : QWidget(parent), m_header(new QWidget)
{
    m_column = column(this, 10);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    // The title takes the spare width, which pushes the buttons of addHeaderButton() to the right
    // edge.
    header->addWidget(sectionTitle(title), 1);
    m_column->addWidget(m_header);
}

void Section::add(QWidget *w)
{
    m_column->addWidget(w);
}

QToolButton *Section::addHeaderButton(const QIcon &icon, const QString &toolTip, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    // Appended after the title, so several buttons stand in the order they were added.
    m_header->layout()->addWidget(button);
    return button;
}

QLabel *sectionTitle(const QString &s)
{
    return text(s, QStringLiteral("font-size: 16px; font-weight: 600; color: #1D1B20;"));
}

QLabel *bodyText(const QString &s)
{
    return text(s, QStringLiteral("font-size: 14px; color: #1D1B20;"));
}

QLabel *smallText(const QString &s, const QString &objectName)
{
    return text(s, QStringLiteral("font-size: 12px; color: #1D1B20;"), objectName);
}

QLabel *greyText(const QString &s)
{
    return text(s, QStringLiteral("font-size: 12px; color: #6F6A73;"));
}

QComboBox *combo(const QString &objectName, bool fullWidth)
{
    QComboBox *box = fullWidth ? new ElidedComboBox : new QComboBox;
    box->setObjectName(objectName);
    // Expanding lets the box fill its row; otherwise it keeps the size policy QComboBox starts
    // with.
    if (fullWidth)
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

void selectData(QComboBox *box, const QVariant &value)
{
    // Holds back the box's change signals until the function returns, so that a handler does not
    // take the display of a saved value for a choice by the user.
    const QSignalBlocker block(box);
    // findData() gives -1 for a value no item has, and index -1 leaves nothing selected.
    box->setCurrentIndex(box->findData(value));
}

QCheckBox *switchBox(const QString &s, const QString &objectName)
{
    auto *box = new QCheckBox(s);
    box->setObjectName(objectName);
    return box;
}

QPushButton *filledButton(const QIcon &icon, const QString &s, const QString &objectName)
{
    // Qualified because the function of the same name in this namespace hides the shared one.
    QPushButton *button = tandivo::filledButton(objectName, s, nullptr);
    button->setIcon(icon);
    // The disabled rule is needed because the fixed colours would otherwise also apply to a
    // disabled button, which would then look usable.
    button->setStyleSheet(QStringLiteral("QPushButton { background: #714B67; color: white; border: none;"
                                         " border-radius: 18px; padding: 8px 18px; }"
                                         "QPushButton:disabled { background: #DDD3DA; color: #8B8590; }"));
    return button;
}

QPushButton *outlinedButton(const QIcon &icon, const QString &s, const QString &objectName)
{
    auto *button = new QPushButton(icon, s);
    button->setObjectName(objectName);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: #714B67;"
                       " border: 1px solid #7A757F; border-radius: 18px; padding: 8px 18px; }"
                       "QPushButton:disabled { color: #B5AEB3; border-color: #DDD3DA; }"));
    return button;
}

QLineEdit *outlinedField(const QString &label, const QString &s, const QString &objectName)
{
    auto *field = new QLineEdit(s);
    field->setObjectName(objectName);
    // A placeholder disappears once the field has text, so the label is also given as the tool tip
    // and as the name for screen readers.
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setToolTip(label);
    return field;
}

QWidget *labelled(const QString &label, QWidget *control, const QString &hint)
{
    auto *w = new QWidget;
    QVBoxLayout *layout = column(w, 4);
    layout->addWidget(smallText(label));
    layout->addWidget(control);
    if (!hint.isEmpty()) {
        QLabel *h = greyText(hint);
        // Room for two lines and 4 px more: a line spacing of 15 px gives 34 px. Text that wraps
        // further is cut off.
        h->setMaximumHeight(2 * h->fontMetrics().lineSpacing() + 4);
        layout->addWidget(h);
    }
    return w;
}

QWidget *row(const QString &label, QWidget *control)
{
    auto [w, layout] = across();
    // The label's stretch takes the spare width and keeps the control at the right edge.
    layout->addWidget(bodyText(label), 1);
    layout->addWidget(control);
    return w;
}

QWidget *besideNote(QPushButton *button, const QString &note)
{
    auto [w, layout] = across();
    layout->addWidget(button);
    // Here the note takes the spare width, so it wraps beside a button that keeps its own size.
    layout->addWidget(smallText(note), 1);
    return w;
}

QWidget *sideBySide(const QList<QWidget *> &widgets)
{
    auto [w, layout] = across();
    for (QWidget *each : widgets)
        layout->addWidget(each, 1);
    return w;
}

QWidget *buttons(const QList<QPushButton *> &list)
{
    auto [w, layout] = across();
    for (QPushButton *b : list)
        layout->addWidget(b);
    // Takes up the spare width, which would otherwise widen the buttons.
    layout->addStretch();
    return w;
}

} // namespace tandivo::hardware::settings_form
