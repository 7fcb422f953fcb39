#pragma once

// A bottom sheet that edits and saves: a scrolled column under its title,
// the form's failure line under the fields, and Cancel beside the busy save
// button. While a save runs neither Cancel, Escape nor a click beside the
// sheet closes it, so that what the service saved is never left unanswered;
// a save that ends well accepts the sheet.
//
//     ThingSheet::ThingSheet(QWidget *context)
//         : FormSheet(context, {.objectName = QStringLiteral("thingSheet"), .title = tr("New thing"),
//                               .saveName = QStringLiteral("save"), .saveLabel = tr("Save")})
//     {
//         m_name = new ui::FormField(QStringLiteral("name"), tr("Name"), body());
//         column()->addWidget(m_name);
//         form()->addField(m_name);
//         form()->setSaveAction([this] { return save(); });
//     }

#include "shared/bottom_sheet.h"

class QPushButton;

namespace tandivo::ui {
class BusyButton;
class Form;
} // namespace tandivo::ui

namespace tandivo {

struct FormSheetText
{
    QString objectName;
    QString title;
    QString saveName; // the save button's object name
    QString saveLabel;
};

class FormSheet : public BottomSheet
{
    Q_OBJECT
protected:
    FormSheet(QWidget *context, const FormSheetText &text);

    // The scrolled widget the fields live in, and their column.
    QWidget *body() const { return m_body; }
    QVBoxLayout *column() const { return m_column; }
    ui::Form *form() const { return m_form; }
    ui::BusyButton *saveButton() const { return m_save; }

private:
    QWidget *m_body;
    QVBoxLayout *m_column;
    ui::Form *m_form;
    QPushButton *m_cancel;
    ui::BusyButton *m_save;
};

} // namespace tandivo
