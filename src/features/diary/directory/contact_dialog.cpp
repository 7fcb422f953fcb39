/*
 * Builds the form for a contact and saves what it holds. The constructor fills the fields from the
 * given contact, or from a default one when there is none, and hands the dialog frame a check and
 * an action for the confirm button. The action collects the fields through draft() and passes them
 * with the kept id to the service.
 */
#include "features/diary/directory/contact_dialog.h"

#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::diary {

namespace {

// Everything comes in by value, because a coroutine keeps such parameters in its own frame: the
// service copy that save is called on stays alive until the save has ended.
QCoro::Task<> saved(ContactsService service, ContactDraft draft, std::optional<QString> id)
{
    QCoro::Task<> saving = service.save(std::move(draft), std::move(id));
    co_await std::move(saving);
}

} // namespace

ContactDialog::ContactDialog(QWidget *parent, ContactsService service, std::optional<Contact> contact)
    : DialogFrame(parent, {.objectName = QStringLiteral("contactDialog"),
                           .title = contact ? tr("Edit Contact") : tr("New Contact")}),
      m_service(service)
{
    // A missing contact becomes a default one, so new and edited contacts share the code below.
    const Contact c = contact.value_or(Contact{});
    m_id = c.id;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("contactFields"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *fields = new QWidget(scroll);
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    m_name = textField(QStringLiteral("contactName"), tr("Name *"), c.name);
    m_phone = textField(QStringLiteral("contactPhone"), tr("Phone"), c.phone);
    m_altPhone = textField(QStringLiteral("contactAltPhone"), tr("Alt. phone"), c.altPhone);
    m_email = textField(QStringLiteral("contactEmail"), tr("Email"), c.email);
    m_company = textField(QStringLiteral("contactCompany"), tr("Company"), c.company);
    m_role = textField(QStringLiteral("contactRole"), tr("Role / relationship"), c.role);
    // The hints only guide input methods such as an on-screen keyboard; they do not check what is
    // typed.
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_altPhone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Each item carries its category as data too, which is what selectData looks for and draft()
    // reads back. The stored category is passed to categoryChoices so that the list can offer it.
    m_category = ui::comboBox(QStringLiteral("contactCategory"));
    for (const QString &category : categoryChoices(c.category))
        m_category->addItem(category, category);
    ui::selectData(m_category, openingCategory(c.category));
    m_address = textField(QStringLiteral("contactAddress"), tr("Address"), c.address);
    m_notes = new QPlainTextEdit(c.notes);
    m_notes->setObjectName(QStringLiteral("contactNotes"));
    m_notes->setTabChangesFocus(true);
    // Two lines of text and 16 pixels for the edges: a line spacing of 18 gives a height of 52.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    for (ui::FormField *f : {m_name, m_phone, m_altPhone, m_email, m_company, m_role})
        column->addWidget(f);
    column->addWidget(new ui::FormField(m_category, QStringLiteral("contactCategoryField"), tr("Category"), fields));
    column->addWidget(m_address);
    column->addWidget(new ui::FormField(m_notes, QStringLiteral("contactNotesField"), tr("Notes"), fields));
    column->addStretch(1);
    // textField made these with the dialog as parent; they have to be children of the scrolled
    // widget to move with it.
    for (ui::FormField *f : {m_name, m_phone, m_altPhone, m_email, m_company, m_role, m_address})
        f->setParent(fields);
    scroll->setWidget(fields);
    scroll->setMinimumHeight(360);
    body()->addWidget(scroll, 1);

    addDismissButton(QStringLiteral("cancelContact"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveContact"), tr("Save"));
    // A name of blanks: nothing is saved and the dialog stays.
    setConfirmCheck([this] { return !m_name->edit()->text().trimmed().isEmpty(); });
    // draft() runs when the action does, not here, so another try after a failure sends what the
    // fields hold by then.
    setConfirmAction([this] { return saved(m_service, draft(), m_id); });
    QLineEdit *first = m_name->edit();
    // The zero timer sets the focus once control is back in the event loop. With the field as
    // context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

ui::FormField *ContactDialog::textField(const QString &name, const QString &label, const QString &value)
{
    auto *field = new ui::FormField(name, label, this);
    field->edit()->setText(value);
    return field;
}

// Texts are taken as typed: the confirm check trims only its own copy of the name, so blanks
// around a name are still in the draft.
ContactDraft ContactDialog::draft() const
{
    ContactDraft d;
    d.name = m_name->edit()->text();
    d.phone = m_phone->edit()->text();
    d.altPhone = m_altPhone->edit()->text();
    d.email = m_email->edit()->text();
    d.company = m_company->edit()->text();
    d.role = m_role->edit()->text();
    d.address = m_address->edit()->text();
    d.notes = m_notes->toPlainText();
    d.category = m_category->currentData().toString();
    return d;
}

} // namespace tandivo::diary
