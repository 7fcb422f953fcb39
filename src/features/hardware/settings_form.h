#pragma once

// What the device settings are laid out with: cards, titled sections,
// texts in the sizes the screen uses, drop-downs, switches, buttons and rows.
// Every text is shown as plain text.

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tandivo::hardware::settings_form {

// A raised card holding its widgets one under the other.
class Card : public QFrame
{
    Q_OBJECT
public:
    explicit Card(QWidget *parent = nullptr);
    void add(QWidget *w);

private:
    QVBoxLayout *m_column;
};

// A titled part of the screen; the header can carry small buttons at its right.
class Section : public QWidget
{
    Q_OBJECT
public:
    explicit Section(const QString &title, QWidget *parent = nullptr);
    void add(QWidget *w);
    QToolButton *addHeaderButton(const QIcon &icon, const QString &toolTip, const QString &objectName);

private:
    QWidget *m_header;
    QVBoxLayout *m_column;
};

QLabel *sectionTitle(const QString &text);
QLabel *bodyText(const QString &text);
QLabel *smallText(const QString &text, const QString &objectName = QString());
QLabel *greyText(const QString &text);

// A drop-down; a full-width one cuts long texts with an ellipsis.
QComboBox *combo(const QString &objectName, bool fullWidth = true);
// Shows the item whose data is `value`; none when no item has it. Emits nothing.
void selectData(QComboBox *box, const QVariant &value);

QCheckBox *switchBox(const QString &text, const QString &objectName);
QPushButton *filledButton(const QIcon &icon, const QString &text, const QString &objectName);
QPushButton *outlinedButton(const QIcon &icon, const QString &text, const QString &objectName);
QLineEdit *outlinedField(const QString &label, const QString &text, const QString &objectName);

// A label above a control, with an optional hint of up to two lines below it.
QWidget *labelled(const QString &label, QWidget *control, const QString &hint = QString());
// A label at the left and the control at its right.
QWidget *row(const QString &label, QWidget *control);
// A button with a small note beside it.
QWidget *besideNote(QPushButton *button, const QString &note);
// Widgets side by side, sharing the width.
QWidget *sideBySide(const QList<QWidget *> &widgets);
// Buttons in a row, at their own width.
QWidget *buttons(const QList<QPushButton *> &buttons);

} // namespace tandivo::hardware::settings_form
