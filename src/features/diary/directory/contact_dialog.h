#pragma once

// "New Contact" / "Edit Contact": name, phones, e-mail, company, role, the
// category, address and notes, saved while the dialog stays open; it closes
// when saved and keeps what was typed on a failure. A name of blanks saves
// nothing. A stored category that is none of the six is offered as it is
// and kept.

#include "services/diary/diary_service.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

class QComboBox;
class QPlainTextEdit;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::diary {

class ContactDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ContactDialog(QWidget *parent, ContactsService service, std::optional<Contact> contact);

    ContactDraft draft() const;

private:
    ui::FormField *textField(const QString &name, const QString &label, const QString &value);

    ContactsService m_service;
    std::optional<QString> m_id;
    ui::FormField *m_name;
    ui::FormField *m_phone;
    ui::FormField *m_altPhone;
    ui::FormField *m_email;
    ui::FormField *m_company;
    ui::FormField *m_role;
    QComboBox *m_category;
    ui::FormField *m_address;
    QPlainTextEdit *m_notes;
};

} // namespace tandivo::diary
