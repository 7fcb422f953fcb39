/*
 * Builds the customer form, fills it from the stored customer or the defaults, and turns it back
 * into a draft to create or update. The builders register their fields with the shared form under
 * string keys, and fillTexts and draft find them again by those keys, so a key must match in all
 * these places. Save buttons and Enter go through the form, which runs save() and, once it
 * succeeds, saved(). Price tiers may arrive after the form is on screen, so the tier list can be
 * filled more than once.
 */
#include "features/customers/customer_form_screen.h"

#include "features/customers/country_field.h"
#include "features/customers/customer_form_rules.h"

#include "core/async.h"
#include "services/customers/customer_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"
#include "shared/ui/section.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace tandivo::customers {

namespace {

const QString kCompany = QStringLiteral("Company");
const QString kIndividual = QStringLiteral("Individual");

// Taking a pointer to member lets one helper serve all the optional texts. No customer and a
// customer without that text both give an empty string.
QString valueOf(const std::optional<Customer> &c, std::optional<QString> Customer::*member)
{
    return c ? ((*c).*member).value_or(QString()) : QString();
}

void hideCaption(ui::FormField *field)
{
    // The caption is found by object name, the field's name plus "Label"; when there is none,
    // nothing happens.
    if (auto *caption = field->findChild<QLabel *>(field->name() + QStringLiteral("Label")))
        caption->hide();
}

} // namespace

// m_type reads m_existing, so m_existing must stay declared before it in the class. Only
// `existing` and `onSaved` are moved out of `args`; the body still reads the tiers and the initial
// name from it.
CustomerFormScreen::CustomerFormScreen(AppScope &scope, CustomerFormArgs args, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_existing(std::move(args.existing)),
      m_onSaved(std::move(args.onSaved)), m_canPrivilege(scope.session().canSetCustomerPrivileges()),
      m_type(m_existing ? m_existing->type : kIndividual), m_form(new ui::Form(this))
{
    setObjectName(QStringLiteral("customerFormScreen"));
    if (args.pricingCategories)
        m_retailIds = retailTierIds(*args.pricingCategories);
    // Must be set before buildAccounting runs, because that already fills the tier list and
    // selects this tier.
    m_loadedTier = initialTier(m_existing, m_retailIds);

    const ui::FormPageParts page =
        ui::layoutFormPage(this, m_existing ? tr("Edit Customer") : tr("New Customer"), 820);
    m_barSave = page.bar->addAction(Glyph::save, QStringLiteral("save"), tr("Save"));
    QVBoxLayout *column = page.column;
    column->setSpacing(12);

    column->addWidget(buildTypeChoice());
    m_name = textField(QStringLiteral("name"), tr("Full name"));
    m_name->setRequired(tr("Required"));
    m_name->edit()->setText(m_existing ? m_existing->name : args.initialName);
    column->addWidget(m_name);
    m_companyName = textField(QStringLiteral("companyName"), tr("Company (optional)"));
    column->addWidget(m_companyName);

    column->addWidget(buildContact());
    column->addWidget(buildAddress());
    auto *accounting = new ui::Section(tr("Accounting"), this);
    accounting->add(buildAccounting());
    accounting->add(textField(QStringLiteral("taxId"), tr("Tax ID / TIN")));
    column->addWidget(accounting);
    column->addWidget(buildNotes());

    m_saveButton = new ui::BusyButton(QStringLiteral("saveCustomer"), tr("Save Customer"), this);
    m_saveButton->setIcon(icons::icon(Glyph::save, 20, ui::contentColor(ui::ButtonRole::filled)));
    column->addWidget(m_saveButton);
    column->addStretch(1);

    // From here on the fields must all exist: fillTexts looks them up by key, and setType and
    // setWhatsAppIsPhone use the widgets the builders stored.
    fillTexts();
    setType(m_type);
    setWhatsAppIsPhone(initialWhatsAppIsPhone(m_existing));
    // Tiers from the opener are used at once. Otherwise they are loaded only for a user who may
    // set them, since nobody else has a tier list to fill.
    if (args.pricingCategories)
        fillTiers(*args.pricingCategories);
    else if (m_canPrivilege)
        startDetached(loadTiers());

    connectSave();
    // Comes after all the filling, so the starting values do not count as the user's changes.
    m_form->markClean();
    setFocusProxy(m_name);
}

ui::Section *CustomerFormScreen::buildContact()
{
    auto *contact = new ui::Section(tr("Contact"), this);
    ui::FormField *phone = textField(QStringLiteral("phone"), tr("Phone"));
    ui::FormField *mobile = textField(QStringLiteral("mobile"), tr("Mobile"));
    // The hint picks a keyboard on touch devices; it does not check what is typed.
    for (ui::FormField *f : {phone, mobile})
        f->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    contact->add(ui::sideBySide({phone, mobile}));
    contact->add(buildWhatsApp());
    ui::FormField *email = textField(QStringLiteral("email"), tr("Email"));
    email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    email->addRule(ui::rules::email(tr("Enter a valid email")));
    contact->add(ui::sideBySide({email, textField(QStringLiteral("website"), tr("Website"))}));
    return contact;
}

ui::Section *CustomerFormScreen::buildAddress()
{
    auto *address = new ui::Section(tr("Address"), this);
    address->add(textField(QStringLiteral("address"), tr("Street")));
    address->add(ui::sideBySide({textField(QStringLiteral("city"), tr("City")),
                                 textField(QStringLiteral("region"), tr("Region / State"))}));
    auto *country = new CountryField;
    // Ghana stands in when no country is stored, for a new and an existing customer alike. A
    // stored empty text is shown as empty.
    country->setText(m_existing && m_existing->country ? *m_existing->country : QStringLiteral("Ghana"));
    auto *countryField = new ui::FormField(country, QStringLiteral("country"), tr("Country"), this);
    m_form->addField(countryField);
    address->add(countryField);
    return address;
}

ui::Section *CustomerFormScreen::buildNotes()
{
    auto *notesSection = new ui::Section(tr("Notes"), this);
    auto *notesEdit = new QPlainTextEdit;
    notesEdit->setPlainText(valueOf(m_existing, &Customer::notes));
    // Tab moves on to the next field instead of putting a tab character into the notes.
    notesEdit->setTabChangesFocus(true);
    // Room for three lines of text plus 20 pixels: a line spacing of 17 gives a height of 71.
    notesEdit->setFixedHeight(notesEdit->fontMetrics().lineSpacing() * 3 + 20);
    auto *notes = new ui::FormField(notesEdit, QStringLiteral("notes"), tr("Internal notes"), this);
    m_form->addField(notes);
    notesSection->add(notes);
    return notesSection;
}

void CustomerFormScreen::fillTexts()
{
    using Text = std::optional<QString> Customer::*;
    // Each key must belong to a field already registered as a line edit, because the lookup below
    // is used unchecked. Name, country and notes are missing here since they are filled where they
    // are built.
    const std::pair<const char *, Text> texts[] = {{"companyName", &Customer::companyName},
                                                   {"phone", &Customer::phone},
                                                   {"mobile", &Customer::mobile},
                                                   {"whatsappNumber", &Customer::whatsappNumber},
                                                   {"email", &Customer::email},
                                                   {"website", &Customer::website},
                                                   {"address", &Customer::address},
                                                   {"city", &Customer::city},
                                                   {"region", &Customer::region},
                                                   {"taxId", &Customer::taxId}};
    for (const auto &[key, member] : texts)
        m_form->fieldFor(QString::fromLatin1(key))->edit()->setText(valueOf(m_existing, member));
}

void CustomerFormScreen::connectSave()
{
    m_form->setButtons(m_saveButton);
    m_form->setSaveAction([this] { return save(); });
    // The bar's button is not among those given to setButtons, so it follows the saving state
    // through this signal.
    connect(m_form, &ui::Form::savingChanged, m_barSave,
            [this](bool saving) { m_barSave->setEnabled(!saving); });
    connect(m_barSave, &QToolButton::clicked, this, [this] { startDetached(m_form->save()); });
    connect(m_form, &ui::Form::saved, this, &CustomerFormScreen::saved);
    // Escape leaves as the back button does (asking first when something changed).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is in this form or one of its children, so it does not
    // act for other widgets in the same window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });
}

ui::FormField *CustomerFormScreen::textField(const QString &key, const QString &label)
{
    auto *field = new ui::FormField(key, label, this);
    m_form->addField(field);
    // Enter takes the same path as the Save buttons, through the form, and never calls this
    // screen's save() directly.
    connect(field->edit(), &QLineEdit::returnPressed, this, [this] { startDetached(m_form->save()); });
    return field;
}

QWidget *CustomerFormScreen::buildTypeChoice()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *group = new QButtonGroup(row);
    // Checking one chip unchecks the other, so setType only has to check the chosen one.
    group->setExclusive(true);
    for (const auto &[type, glyph, name] :
         {std::tuple{kIndividual, Glyph::person, QStringLiteral("typeIndividual")},
          std::tuple{kCompany, Glyph::business, QStringLiteral("typeCompany")}}) {
        QPushButton *b = ui::button(ui::ButtonRole::chip, name,
                                    type == kCompany ? tr("Company") : tr("Individual"), row, glyph);
        b->setCheckable(true);
        group->addButton(b);
        layout->addWidget(b);
        // A copy, because the click handler outlives the loop and the temporary list that `type`
        // refers to.
        const QString t = type;
        // `clicked` fires for the user's clicks and not for setChecked, so setType can check a
        // chip without calling itself again.
        connect(b, &QPushButton::clicked, this, [this, t] { setType(t); });
    }
    layout->addStretch(1);
    auto *field = new ui::FormField(row, QStringLiteral("type"), QString(), this);
    // The row of chips has no text of its own, so the field reports m_type as its value.
    field->setValueReader([this] { return m_type; });
    hideCaption(field);
    m_form->addField(field);
    return field;
}

QWidget *CustomerFormScreen::buildWhatsApp()
{
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_waSamePhone = new QCheckBox(tr("WhatsApp number is the same as the phone number"));
    m_waSamePhone->setObjectName(QStringLiteral("waSamePhone"));
    auto *same = new ui::FormField(m_waSamePhone, QStringLiteral("waSamePhone"), QString(), block);
    same->setHelper(tr("Used to send the balance after a credit invoice, and price updates."));
    hideCaption(same);
    m_form->addField(same, QStringLiteral("whatsappSameAsPhone"));
    // The tick box drives the number field's visibility from here, whether the user or the code
    // changes it.
    connect(m_waSamePhone, &QCheckBox::toggled, this, [this](bool on) { setWhatsAppIsPhone(on); });
    layout->addWidget(same);

    // Made without textField because its parent is the block, so registering it and handling Enter
    // are repeated below.
    m_whatsapp = new ui::FormField(QStringLiteral("whatsappNumber"), tr("WhatsApp number"), block);
    m_whatsapp->setHint(tr("e.g. 0244 000 000"));
    m_whatsapp->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_whatsapp->edit()->addAction(icons::icon(Glyph::chat, 20, ui::color(ui::ColorRole::onSurfaceVariant)),
                                  QLineEdit::LeadingPosition);
    // The rule reads the tick box each time it runs, so a blank number is refused only while the
    // box is unticked and the field is on show.
    m_whatsapp->addRule([this](const QString &v) -> std::optional<QString> {
        if (!m_waSamePhone->isChecked() && v.trimmed().isEmpty())
            return tr("Enter the WhatsApp number, or tick \"same as phone\"");
        return std::nullopt;
    });
    m_form->addField(m_whatsapp);
    connect(m_whatsapp->edit(), &QLineEdit::returnPressed, this, [this] { startDetached(m_form->save()); });
    layout->addWidget(m_whatsapp);
    return block;
}

QWidget *CustomerFormScreen::buildAccounting()
{
    // Without the privilege neither field is created and m_tier stays null. fillTiers checks for
    // that, and draft() takes the stored values instead of reading the fields.
    if (!m_canPrivilege) {
        return ui::wrappedLabel(tr("Price tier and credit limit can only be set by a manager or admin."),
                                ui::TextRole::helper, this, QStringLiteral("privilegeNote"));
    }
    m_tier = ui::comboBox(QStringLiteral("pricingCategoryId"));
    auto *tier = new ui::FormField(m_tier, QStringLiteral("pricingCategoryId"), tr("Price tier"), this);
    m_form->addField(tier);
    ui::FormField *credit = textField(QStringLiteral("creditLimit"), tr("Credit limit"));
    credit->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    credit->edit()->setText(creditLimitText(m_existing ? m_existing->creditLimit : 0));
    credit->addRule(creditLimitRule());
    // Gives the list its default row, and a row for the customer's own tier, before any tiers have
    // arrived. A save made in the meantime therefore still sends the stored tier.
    fillTiers({});
    return ui::sideBySide({tier, credit});
}

void CustomerFormScreen::fillTiers(const QList<PricingCategory> &tiers)
{
    if (!m_tier)
        return;
    // Clearing and refilling changes the current row several times; listeners must not take that
    // for choices of the user.
    const QSignalBlocker quiet(m_tier);
    m_tier->clear();
    // This row carries no data, which draft() reads as "no tier".
    m_tier->addItem(tr("Retail (default)"));
    const QStringList retail = retailTierIds(tiers);
    // Starts true when there is no loaded tier. That also keeps the loop and the lines after it
    // from reading an empty m_loadedTier. With tier "t3" loaded and only "t1" and "t2" in the list
    // it stays false, and a row for "t3" is added.
    bool listed = !m_loadedTier;
    for (const PricingCategory &t : tiers) {
        if (retail.contains(t.id))
            continue;
        m_tier->addItem(t.name, t.id);
        listed = listed || t.id == *m_loadedTier;
    }
    // A tier removed since: kept and sent back unless another is chosen.
    if (!listed)
        m_tier->addItem(tr("Tier no longer listed"), *m_loadedTier);
    if (m_loadedTier)
        ui::selectData(m_tier, *m_loadedTier);
    else
        m_tier->setCurrentIndex(0);
}

QCoro::Task<> CustomerFormScreen::loadTiers()
{
    // The screen can be closed while the request runs; the guard tells that after the wait, before
    // any member is touched.
    QPointer<CustomerFormScreen> self(this);
    CustomerService service(m_scope.api());
    ui::OnFailure onFailure =
        ui::OnFailure::snackBar(tr("Could not load price tiers: "), ui::Prefix::exceptRefusals);
    QCoro::Task<QList<PricingCategory>> loading = service.pricingCategories();
    const std::optional<QList<PricingCategory>> tiers =
        co_await ui::guarded(this, std::move(loading), std::move(onFailure));
    // After a failure the list keeps the rows it had, so the form stays usable.
    if (!self || !tiers)
        co_return;
    // Asked before the refill, which may itself alter the field. The form is marked clean again
    // only if the user had changed nothing, so real edits still count.
    const bool clean = !m_form->isDirty();
    fillTiers(*tiers);
    if (clean)
        m_form->markClean();
}

void CustomerFormScreen::setType(const QString &type)
{
    // Set before noteChange below, because the type field's value is read from m_type.
    m_type = type;
    const bool company = type == kCompany;
    m_name->setLabel(company ? tr("Company name") : tr("Full name"));
    // The field is hidden, not cleared: switching to Company and back shows the typed text again.
    m_companyName->setVisible(!company);
    if (auto *b = findChild<QPushButton *>(company ? QStringLiteral("typeCompany")
                                                   : QStringLiteral("typeIndividual")))
        b->setChecked(true);
    if (ui::FormField *f = m_form->fieldFor(QStringLiteral("type")))
        f->noteChange();
}

void CustomerFormScreen::setWhatsAppIsPhone(bool same)
{
    // setChecked fires `toggled`, which calls this method again with the same value. The inner
    // call finds the box already right and goes no deeper, and the outer one then repeats the same
    // visibility. When the box needs no change, the lines below still run, which sets the field up
    // at the start.
    if (m_waSamePhone->isChecked() != same)
        m_waSamePhone->setChecked(same);
    m_whatsapp->setVisible(!same);
    // An error left from an earlier check would otherwise show again when the box is unticked.
    if (same)
        m_whatsapp->setError(std::nullopt);
}

// An unknown key gives an empty text instead of a crash.
QString CustomerFormScreen::trimmed(const QString &key) const
{
    const ui::FormField *f = m_form->fieldFor(key);
    return f ? f->value().trimmed() : QString();
}

CustomerDraft CustomerFormScreen::draft() const
{
    CustomerDraft d;
    d.name = trimmed(QStringLiteral("name"));
    d.type = m_type;
    d.companyName = trimmed(QStringLiteral("companyName"));
    d.phone = trimmed(QStringLiteral("phone"));
    d.mobile = trimmed(QStringLiteral("mobile"));
    // While the box is ticked the phone number is sent for WhatsApp too, and whatever the hidden
    // field holds is ignored.
    d.whatsappNumber = m_waSamePhone->isChecked() ? d.phone : trimmed(QStringLiteral("whatsappNumber"));
    d.email = trimmed(QStringLiteral("email"));
    d.website = trimmed(QStringLiteral("website"));
    d.address = trimmed(QStringLiteral("address"));
    d.city = trimmed(QStringLiteral("city"));
    d.region = trimmed(QStringLiteral("region"));
    d.country = trimmed(QStringLiteral("country"));
    d.taxId = trimmed(QStringLiteral("taxId"));
    d.notes = trimmed(QStringLiteral("notes"));
    if (m_canPrivilege) {
        d.creditLimit = creditLimitValue(trimmed(QStringLiteral("creditLimit")));
        const QVariant tier = m_tier->currentData();
        // The default row has no data, so its value is invalid and the draft carries no tier; the
        // other rows carry a tier id.
        d.pricingCategoryId = tier.isValid() ? std::optional<QString>(tier.toString()) : std::nullopt;
    } else {
        // Who may not set them sends what was loaded.
        d.creditLimit = m_existing ? m_existing->creditLimit : 0;
        d.pricingCategoryId = m_loadedTier;
    }
    return d;
}

QCoro::Task<> CustomerFormScreen::save()
{
    QPointer<CustomerFormScreen> self(this);
    // The draft is taken before the wait, so typing during the save does not change what is sent.
    const CustomerDraft d = draft();
    CustomerService service(m_scope.api());
    QCoro::Task<Customer> saving = m_existing ? service.update(m_existing->id, d) : service.create(d);
    // A failed request throws here, so m_saved is left alone and the exception goes on to the form
    // that started the save.
    Customer c = co_await std::move(saving);
    if (self)
        m_saved = std::move(c);
}

void CustomerFormScreen::saved()
{
    // Both are copied to locals because leaving the page may destroy this screen. After pop() no
    // member may be used, and the callback runs on the copies.
    const std::function<void(const Customer &)> onSaved = m_onSaved;
    const Customer customer = m_saved;
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
    if (onSaved)
        onSaved(customer);
}

} // namespace tandivo::customers
