#pragma once

// What the settings forms repeat: a section's bold title and its grey
// line, a text field and a switch of the form, the switch with a
// line under it that says what its state means.

#include <QString>

class QLabel;
class QWidget;

namespace tandivo::ui {
class Form;
class FormField;
} // namespace tandivo::ui

namespace tandivo::settings {

QLabel *sectionTitle(const QString &text, QWidget *parent = nullptr);
QLabel *sectionNote(const QString &text, QWidget *parent = nullptr);

// A one-line text field named `name`, tracked by `form`.
ui::FormField *textField(ui::Form *form, const QString &name, const QString &label, QWidget *parent);

// A switch named `name`, tracked by `form`, with `onLine` or `offLine` under
// it as it stands (none when both are empty). Its input is the QCheckBox.
ui::FormField *switchField(ui::Form *form, const QString &name, const QString &text, QWidget *parent,
                           const QString &onLine = QString(), const QString &offLine = QString());

// A field around `input` with no caption of its own, tracked by `form`.
ui::FormField *bareField(ui::Form *form, QWidget *input, const QString &name, QWidget *parent);

} // namespace tandivo::settings
