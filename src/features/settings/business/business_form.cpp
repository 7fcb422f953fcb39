/*
 * Builds the business settings block by block and moves a BusinessSettings value into the controls
 * and back out. Each builder creates its controls and hands the editable ones to the shared form
 * under a name; fill() and writeTo() look many of them up by that name, so a renamed field has to
 * change in the builder and in both of them. The business type is the exception: its edited value
 * lives in m_type, and the drop-down and the read-only field only display it. Saving happens
 * elsewhere: Enter in a field is merely passed on as saveAsked.
 */
#include "features/settings/business/business_form.h"

#include "features/settings/business/business_edits.h"
#include "features/settings/business/currency_field.h"
#include "features/settings/business/decimal_field.h"
#include "features/settings/business/kiosk_box.h"
#include "features/settings/business/logo_row.h"
#include "features/settings/business/template_choice.h"
#include "features/settings/form_kit/form_fields.h"
#include "features/settings/form_kit/nav_row.h"
#include "features/settings/form_kit/two_up.h"

#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/icons.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/cash_route_types.h"
#include "shared/navigation/routes/settings_route_types.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/divider.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

// Only a truly empty text takes the fallback, so callers trim first: "  " becomes "" and then the
// fallback.
QString orDefault(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// A bold title, its grey line, and what follows, one under the other.
QWidget *headed(const QString &title, const QString &note, const QList<QWidget *> &parts)
{
    // The block starts without a parent and belongs to whichever layout it is added to. The parts
    // likewise become its children through addWidget(), so callers may create them without a
    // parent.
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(sectionTitle(title, block));
    if (!note.isEmpty())
        column->addWidget(sectionNote(note, block));
    column->addSpacing(4);
    for (QWidget *part : parts)
        column->addWidget(part);
    return block;
}

// fill() pairs these names by index with an array of held values, so both lists must keep the same
// order and length. Each name must also be one that identity() gives to line().
const char *const kBusinessTextFields[] = {"shopName", "addressLine", "city",         "phone",
                                           "email",    "website",     "receiptFooter"};

} // namespace

QStringList BusinessForm::demoBusinessTypes()
{
    return {QStringLiteral("Retail"),        QStringLiteral("Pharmacy"), QStringLiteral("Supermarket"),
            QStringLiteral("Restaurant"),    QStringLiteral("Hotel"),    QStringLiteral("Rental"),
            QStringLiteral("Manufacturing"), QStringLiteral("Other")};
}

BusinessForm::BusinessForm(AppScope &scope, ui::Form *form, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_form(form)
{
    setObjectName(QStringLiteral("businessForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(sectionNote(tr("These details appear on receipts and invoices."), this));
    m_logo = new LogoRow;
    ui::FormField *logo = bareField(m_form, m_logo, QStringLiteral("logoData"), this);
    // For the form, no logo and an empty logo both read as an empty string. writeTo() takes the
    // optional itself from the row, so the difference is kept in what is sent.
    logo->setValueReader([this] { return m_logo->logo().value_or(QString()); });
    connect(m_logo, &LogoRow::changed, logo, &ui::FormField::noteChange);
    column->addWidget(logo);
    column->addWidget(ui::divider(this));
    column->addWidget(identity());
    column->addWidget(templates());
    column->addWidget(switches());
    column->addWidget(loyalty());
    column->addWidget(money());
    column->addWidget(kiosk());
    column->addWidget(businessTypeBlock());
    column->addWidget(links());
    m_typePointer = ui::wrappedLabel(QString(), ui::TextRole::pointer, this, QStringLiteral("typePointer"));
    column->addWidget(m_typePointer);
    // This has to come last: it writes to the pointer label, the read-only field and the
    // drop-down, which all exist only now. No type is held yet, so the field says "Not set" and
    // the drop-down has nothing chosen.
    updateTypeShown();
}

ui::FormField *BusinessForm::line(const QString &name, const QString &label)
{
    // Shared by the one-line text fields of identity(). Enter is only forwarded as a signal;
    // nothing is checked or saved here.
    ui::FormField *field = textField(m_form, name, label, this);
    connect(field->edit(), &QLineEdit::returnPressed, this, &BusinessForm::saveAsked);
    return field;
}

QWidget *BusinessForm::identity()
{
    auto *block = new QWidget(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(line(QStringLiteral("shopName"), tr("Shop / Business name")));
    column->addWidget(new TwoUp(line(QStringLiteral("addressLine"), tr("Address")),
                                line(QStringLiteral("city"), tr("City"))));
    ui::FormField *phone = line(QStringLiteral("phone"), tr("Phone"));
    // The hint steers an on-screen keyboard. It does not check the text, and a hardware keyboard
    // can still type anything.
    phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    ui::FormField *email = line(QStringLiteral("email"), tr("Email"));
    email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(new TwoUp(phone, email));
    column->addWidget(line(QStringLiteral("website"), tr("Website")));

    auto *footerRow = new QWidget(block);
    auto *row = new QHBoxLayout(footerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The stretches 2 and 1 split the width: with 612 pixels and the 12 of spacing, the footer
    // gets about 400 and the currency 200, if their size limits allow. Aligning at the top keeps
    // the two level when one field is taller.
    row->addWidget(line(QStringLiteral("receiptFooter"), tr("Receipt footer")), 2, Qt::AlignTop);
    m_currency = new CurrencyField;
    auto *currency = new ui::FormField(m_currency, QStringLiteral("currency"), tr("Currency"), footerRow);
    // This field is constructed directly, so it must be added to the form by hand for its changes
    // to be tracked.
    m_form->addField(currency);
    row->addWidget(currency, 1, Qt::AlignTop);
    column->addWidget(footerRow);
    return block;
}

QWidget *BusinessForm::templates()
{
    m_docTemplate = new TemplateChoice(QStringLiteral("docTemplate"), tr("Document template"),
                                       tr("Style used for A4 invoices, quotations and goods receipts."),
                                       documentTemplates());
    m_receiptTemplate = new TemplateChoice(QStringLiteral("receiptTemplate"), tr("Receipt template"),
                                           tr("Style used for POS thermal receipts."), receiptTemplates());
    QList<QWidget *> fields;
    // Both choices get the same wiring, and each field takes its name from its choice's
    // objectName().
    for (TemplateChoice *choice : {m_docTemplate, m_receiptTemplate}) {
        ui::FormField *field = bareField(m_form, choice, choice->objectName(), this);
        // The reader captures the pointer by value because it runs after the loop has ended, when
        // a reference to the loop variable would dangle.
        field->setValueReader([choice] { return choice->value(); });
        connect(choice, &TemplateChoice::changed, field, &ui::FormField::noteChange);
        fields << field;
    }
    return new TwoUp(fields.at(0), fields.at(1), this);
}

QWidget *BusinessForm::switches()
{
    auto *block = new QWidget(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // In each pair of texts the first words the switch being on, the second being off. Swapping
    // them would tell the user the opposite of what is saved.
    column->addWidget(
        switchField(m_form, QStringLiteral("taxInclusive"), tr("Prices include tax (VAT-inclusive)"), block,
                    tr("Tax is extracted from the price shown"), tr("Tax is added on top of the price")));
    column->addWidget(headed(
        tr("Stock"),
        tr("Whether the till may sell something the records say you do not have. Either way, anything at or "
           "below zero is listed as out of stock so it gets counted back in."),
        {switchField(
            m_form, QStringLiteral("allowNegativeStock"), tr("Allow selling below zero"), block,
            tr("The sale goes through and stock goes negative. Suits a shop whose paperwork runs behind "
               "its shelves — the goods are there even when the system says nought."),
            tr("The till refuses a sale that would take stock below zero. Count the goods in first. "
               "Safer figures, but a delivery not yet booked in cannot be sold."))}));
    column->addWidget(headed(
        tr("Purchasing"),
        tr("Keep it simple with quick goods receipts, or enable Shipments to consolidate orders from several "
           "suppliers and track them until they land."),
        {switchField(m_form, QStringLiteral("shipmentsEnabled"),
                     tr("Enable Shipments (consignment tracking)"), block,
                     tr("A Shipments tab appears in Purchases for multi-supplier orders + landed cost"),
                     tr("Simple mode — only quick goods receipts under New Purchase"))}));
    column->addWidget(headed(
        tr("Customer messages"), tr("Uses your WhatsApp setup under Settings → Messaging."),
        {switchField(m_form, QStringLiteral("notifyDebtWhatsapp"),
                     tr("WhatsApp the balance after a credit invoice"), block,
                     tr("Sends a short balance notice (not the receipt) when an invoice leaves money owed"),
                     tr("Off — customers are not messaged about what they owe"))}));
    return block;
}

QWidget *BusinessForm::loyalty()
{
    ui::FormField *on =
        switchField(m_form, QStringLiteral("loyaltyEnabled"), tr("Enable loyalty points"), this);
    // The field is what the form tracks, but the toggled signal and isChecked() belong to the
    // check box inside it, so that is kept as well.
    m_loyaltyOn = qobject_cast<QCheckBox *>(on->input());

    m_earn = new DecimalField(QStringLiteral("loyaltyEarnPerCurrency"));
    auto *earn =
        new ui::FormField(m_earn, QStringLiteral("loyaltyEarnPerCurrency"), tr("Points earned per 1 spent"));
    m_redeem = new DecimalField(QStringLiteral("loyaltyRedeemValue"));
    auto *redeem = new ui::FormField(m_redeem, QStringLiteral("loyaltyRedeemValue"), tr("Value of 1 point"));
    redeem->setHelper(tr("e.g. 0.01 = 100 spent earns 1 back"));
    // Both figures are built directly rather than through line(), so joining the form and
    // forwarding Enter are done here.
    for (ui::FormField *f : {earn, redeem}) {
        m_form->addField(f);
        connect(f->edit(), &QLineEdit::returnPressed, this, &BusinessForm::saveAsked);
    }
    m_loyaltyFields = new TwoUp(earn, redeem);
    m_loyaltyFields->setObjectName(QStringLiteral("loyaltyFields"));
    connect(m_loyaltyOn, &QCheckBox::toggled, this, &BusinessForm::updateLoyaltyShown);
    // The call reads the switch and both figures and then shows or hides their row, so it must
    // follow the creation of all four.
    updateLoyaltyShown();
    return headed(
        tr("Loyalty"),
        tr("Points for money received. The customer earns as they pay - never on unpaid credit - and "
           "spends points at the till like cash."),
        {on, m_loyaltyFields});
}

void BusinessForm::updateLoyaltyShown()
{
    // Hidden figures are still saved: one that does not read stays in view
    // until it is mended, since it blocks the save.
    const bool unreadable = m_earn->problem() || m_redeem->problem();
    // The two figures share one row and are shown or hidden together: with the switch off, a
    // single unreadable figure keeps both in view.
    m_loyaltyFields->setVisible(m_loyaltyOn->isChecked() || unreadable);
}

QWidget *BusinessForm::money()
{
    // The rows made here only open other pages. They are not form fields, so they never count as a
    // change and writeTo() has nothing to read from them.
    auto *taxes = new NavRow(QStringLiteral("openTaxes"), Glyph::percent, tr("Taxes"),
                             tr("Rates like VAT, chosen per product"));
    connect(taxes, &QPushButton::clicked, this, [this] { openRoute(this, m_scope, TaxesRoute{}); });
    auto *rates = new NavRow(QStringLiteral("openCurrencies"), Glyph::currencyExchange, tr("Currencies"),
                             tr("What a foreign invoice or purchase converts at"));
    connect(rates, &QPushButton::clicked, this, [this] { openRoute(this, m_scope, ExchangeRatesRoute{}); });
    return headed(
        tr("Money"),
        tr("The rates this business charges and the currencies it deals in - both about the business "
           "itself, so they sit with it rather than as tabs of their own."),
        {taxes, rates});
}

QWidget *BusinessForm::kiosk()
{
    ui::FormField *on = switchField(
        m_form, QStringLiteral("selfServiceEnabled"), tr("Enable self-service ordering"), this,
        tr("Kiosk devices can place orders; the POS shows a pickup tray"), tr("Off — no kiosk ordering"));
    m_selfService = qobject_cast<QCheckBox *>(on->input());
    m_kiosk = new KioskBox;
    // The signal fires only when the switch changes, so the starting state is set by hand on the
    // next line, and fill() sets it again for the value it loads.
    connect(m_selfService, &QCheckBox::toggled, m_kiosk, &QWidget::setVisible);
    m_kiosk->setVisible(false);
    return headed(tr("Self-service kiosk"),
                  tr("Let customers order from a separate device. Orders arrive in the POS \"Self-service "
                     "orders\" tray for the cashier to complete."),
                  {on, m_kiosk});
}

// Builds both versions of the type, a drop-down and a locked read-only field. fill() later shows
// exactly one of them, depending on whether the account is a demonstration one, while
// updateTypeShown() keeps both up to date.
QWidget *BusinessForm::businessTypeBlock()
{

    auto *demo = new QWidget;
    auto *demoColumn = new QVBoxLayout(demo);
    demoColumn->setContentsMargins(0, 0, 0, 0);
    demoColumn->addWidget(sectionNote(
        tr("This is a demonstration account, so you can switch it to show any kind of business. The "
           "home screen, the till and the reports all change to match."),
        demo));
    m_typeChoice = ui::comboBox(QStringLiteral("businessType"));
    // The type is both the item's text and its data, and it is left untranslated because the same
    // string goes into the settings.
    for (const QString &type : demoBusinessTypes())
        m_typeChoice->addItem(type, type);
    auto *choice = new ui::FormField(m_typeChoice, QStringLiteral("businessType"), tr("Business type"), demo);
    // The type as edited: what was read stays until a type is picked.
    choice->setValueReader([this] { return m_type.value_or(QString()); });
    m_form->addField(choice);
    // activated fires for a user's pick but not for setCurrentIndex(), so updateTypeShown() can
    // move the index without coming back here. m_type is set first because the field's reader
    // returns it: picking index 4 makes it "Hotel", and only then is the change noted and
    // announced.
    connect(m_typeChoice, &QComboBox::activated, this, [this, choice](int index) {
        m_type = m_typeChoice->itemData(index).toString();
        choice->noteChange();
        updateTypeShown();
        Q_EMIT businessTypeChanged();
    });
    demoColumn->addWidget(choice);
    m_typeDemo = demo;

    m_typeShown = new QLineEdit;
    m_typeShown->setReadOnly(true);
    QAction *lock = m_typeShown->addAction(icons::icon(Glyph::lock, 16, ui::color(ui::ColorRole::mutedText)),
                                           QLineEdit::TrailingPosition);
    lock->setObjectName(QStringLiteral("businessTypeLock"));
    // This field is deliberately kept out of the form: it mirrors m_type and offers nothing to
    // edit.
    auto *shown = new ui::FormField(m_typeShown, QStringLiteral("businessTypeShown"), tr("Business type"));
    m_typeLocked = shown;
    // Until fill() knows the kind of account, the read-only version is the one in view.
    m_typeDemo->hide();
    return headed(tr("Business type"), QString(), {m_typeDemo, m_typeLocked});
}

QWidget *BusinessForm::links()
{
    QList<QPushButton *> buttons;
    QPushButton *server = ui::button(ui::ButtonRole::outlined, QStringLiteral("openShopServer"),
                                     tr("Shop server (works without internet)"), nullptr, Glyph::lan);
    connect(server, &QPushButton::clicked, this, [this] { openRoute(this, m_scope, ShopServerRoute{}); });
    buttons << server;
    // The owner is checked once, while the form is built; a form that is already open does not
    // gain or lose this button.
    if (m_scope.session().isOwner()) {
        QPushButton *categories = ui::button(ui::ButtonRole::outlined, QStringLiteral("openCashCategories"),
                                             tr("Cash Tracker categories"), nullptr, Glyph::sell);
        connect(categories, &QPushButton::clicked, this,
                [this] { openRoute(this, m_scope, CashCategoriesRoute{}); });
        buttons << categories;
    }
    return ui::buttonRow(buttons);
}

void BusinessForm::updateTypeShown()
{
    // A scratch settings value carries the edited type, so the rules for what counts as a
    // restaurant or hotel stay in BusinessSettings and are not repeated here.
    BusinessSettings edited;
    edited.businessType = m_type;
    if (edited.isRestaurant())
        m_typePointer->setText(
            tr("Save, then use the Restaurant tab (top of Settings) to add your floors and tables."));
    else if (edited.isHotel())
        m_typePointer->setText(
            tr("Save, then use the Hotel tab (top of Settings) to add your room types and rooms."));
    // A type that is neither keeps the earlier text in the label, so it is visibility that decides
    // whether the pointer is seen.
    m_typePointer->setVisible(edited.hasRestaurant());
    // A missing type and an empty one are shown alike.
    m_typeShown->setText(m_type && !m_type->isEmpty() ? *m_type : tr("Not set"));
    // The match is exact and case-sensitive. "Hotel" gives 4, while "hotel" or a type outside the
    // list gives -1, which leaves the drop-down without a choice. m_type is not touched, so an
    // unlisted type survives a save.
    const qsizetype exact = demoBusinessTypes().indexOf(m_type.value_or(QString()));
    m_typeChoice->setCurrentIndex(m_type ? int(exact) : -1);
}

// Replaces whatever was edited with the held values, so it belongs after a load and not in the
// middle of editing.
void BusinessForm::fill(const BusinessSettings &held)
{
    const QString texts[] = {held.shopName, held.addressLine, held.city,         held.phone,
                             held.email,    held.website,     held.receiptFooter};
    // Name and value meet by index: 2 is "city" in the table and held.city in the array above.
    for (size_t i = 0; i < std::size(kBusinessTextFields); ++i)
        m_form->fieldFor(QLatin1String(kBusinessTextFields[i]))->edit()->setText(texts[i]);
    m_logo->setLogo(held.logoData);
    m_currency->setText(held.currency);
    m_docTemplate->setValue(held.docTemplate);
    m_receiptTemplate->setValue(held.receiptTemplate);
    const std::pair<const char *, bool> flags[] = {
        {"taxInclusive", held.taxInclusive},         {"allowNegativeStock", held.allowNegativeStock},
        {"shipmentsEnabled", held.shipmentsEnabled}, {"notifyDebtWhatsapp", held.notifyDebtWhatsapp},
        {"loyaltyEnabled", held.loyaltyEnabled},     {"selfServiceEnabled", held.selfServiceEnabled}};
    // Each name must belong to a switch, since the input is used as a check box. Ticking
    // "loyaltyEnabled" may already run updateLoyaltyShown() while the old figures are still in
    // their fields.
    for (const auto &[name, on] : flags)
        qobject_cast<QCheckBox *>(m_form->fieldFor(QLatin1String(name))->input())->setChecked(on);
    m_earn->setText(decimalText(held.loyaltyEarnPerCurrency));
    m_redeem->setText(decimalText(held.loyaltyRedeemValue));
    // Run again now that the new figures are in. It is also needed because a switch that already
    // had the right state emits no signal; the kiosk box below is set by hand for the same reason.
    updateLoyaltyShown();
    m_kiosk->setVisible(held.selfServiceEnabled);
    m_demo = held.demo;
    // The type must be stored before updateTypeShown() and the signal, as both the display and
    // businessType() read it from here.
    m_type = held.businessType;
    m_typeDemo->setVisible(m_demo);
    m_typeLocked->setVisible(!m_demo);
    updateTypeShown();
    // Emitted on every fill, even when the type is the same as before, so listeners must cope with
    // a repeat.
    Q_EMIT businessTypeChanged();
}

// Overwrites only what this form edits. The caller passes a copy of the settings it read, so that
// members such as the customer display ones keep their values.
void BusinessForm::writeTo(BusinessSettings &out) const
{
    const auto text = [this](const char *name) {
        return m_form->fieldFor(QLatin1String(name))->value().trimmed();
    };
    const auto flag = [this](const char *name) {
        return qobject_cast<QCheckBox *>(m_form->fieldFor(QLatin1String(name))->input())->isChecked();
    };
    // A default-constructed value supplies the fallbacks, so the defaults are defined in one
    // place.
    const BusinessSettings defaults;
    out.logoData = m_logo->logo();
    // A name of only spaces is trimmed to nothing and becomes the default name, whereas a cleared
    // address, city or phone is sent empty, so the user can remove it.
    out.shopName = orDefault(text("shopName"), defaults.shopName);
    out.addressLine = text("addressLine");
    out.city = text("city");
    out.phone = text("phone");
    out.email = text("email");
    out.website = text("website");
    out.receiptFooter = orDefault(text("receiptFooter"), defaults.receiptFooter);
    out.currency = orDefault(m_currency->text().trimmed(), defaults.currency);
    out.docTemplate = m_docTemplate->value();
    out.receiptTemplate = m_receiptTemplate->value();
    out.taxInclusive = flag("taxInclusive");
    out.allowNegativeStock = flag("allowNegativeStock");
    out.shipmentsEnabled = flag("shipmentsEnabled");
    out.notifyDebtWhatsapp = flag("notifyDebtWhatsapp");
    out.loyaltyEnabled = flag("loyaltyEnabled");
    // value_or() replaces only a missing figure; a 0 that was read is sent as 0, not as the
    // default.
    out.loyaltyEarnPerCurrency = m_earn->value().value_or(defaults.loyaltyEarnPerCurrency);
    out.loyaltyRedeemValue = m_redeem->value().value_or(defaults.loyaltyRedeemValue);
    out.selfServiceEnabled = flag("selfServiceEnabled");
    // Taken from m_type and not from the drop-down, so a type that is not in the list, or no type
    // at all, goes back as it came.
    out.businessType = m_type;
}

void BusinessForm::focusFirst()
{
    m_form->fieldFor(QStringLiteral("shopName"))->setFocus();
}

// May be called before or after fill() and while the kiosk box is hidden, since the box exists
// from construction on.
void BusinessForm::setNetworkAddresses(const QStringList &addresses)
{
    m_kiosk->setAddresses(addresses);
}

} // namespace tandivo::settings
