#pragma once

// A customer's form, new or edited: type, names, contact with the WhatsApp
// number, address with the country picked from a list, price tier and credit
// limit (managers and administrators only), tax id and notes. Checks run on
// Save; a save in progress disables both Save buttons; a failed save keeps
// everything typed, puts the service's field errors under their fields and
// says anything else in the red snack bar. A save closes the page and hands
// the saved customer to `onSaved`. Enter in a text field saves; Escape leaves.
//
// Object names: the fields by their keys ("name", "companyName", "phone",
// "mobile", "whatsappNumber", "email", "website", "address", "city",
// "region", "country", "pricingCategoryId", "creditLimit", "taxId",
// "notes"), "typeIndividual", "typeCompany", "waSamePhone",
// "privilegeNote", the app bar's "save" and the foot's "saveCustomer".

#include "data/models/business_records.h"
#include "data/models/customer.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace tandivo {
class AppScope;
struct CustomerDraft;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class Form;
class FormField;
class Section;
} // namespace tandivo::ui

namespace tandivo::customers {

struct CustomerFormArgs
{
    // The customer to edit; none for a new one.
    std::optional<Customer> existing;
    // The price tiers the opener loaded; none: the form asks for them.
    std::optional<QList<PricingCategory>> pricingCategories;
    // The name a new customer starts with.
    QString initialName;
    // Told the saved customer after the page has closed.
    std::function<void(const Customer &)> onSaved;
};

class CustomerFormScreen : public QWidget
{
    Q_OBJECT
public:
    CustomerFormScreen(AppScope &scope, CustomerFormArgs args, QWidget *parent = nullptr);

    // What Save would send now.
    CustomerDraft draft() const;

private:
    QWidget *buildTypeChoice();
    QWidget *buildWhatsApp();
    QWidget *buildAccounting();
    ui::Section *buildContact();
    ui::Section *buildAddress();
    ui::Section *buildNotes();
    // The stored texts into their fields.
    void fillTexts();
    void connectSave();
    ui::FormField *textField(const QString &key, const QString &label);
    void setType(const QString &type);
    void setWhatsAppIsPhone(bool same);
    void fillTiers(const QList<PricingCategory> &tiers);
    QCoro::Task<> loadTiers();
    QCoro::Task<> save();
    void saved();
    QString trimmed(const QString &key) const;

    AppScope &m_scope;
    std::optional<Customer> m_existing;
    std::function<void(const Customer &)> m_onSaved;
    bool m_canPrivilege;
    QString m_type;
    std::optional<QString> m_loadedTier;
    QStringList m_retailIds;
    ui::Form *m_form;
    ui::FormField *m_name = nullptr;
    ui::FormField *m_companyName = nullptr;
    ui::FormField *m_whatsapp = nullptr;
    QCheckBox *m_waSamePhone = nullptr;
    QComboBox *m_tier = nullptr;
    QToolButton *m_barSave = nullptr;
    ui::BusyButton *m_saveButton = nullptr;
    Customer m_saved;
};

} // namespace tandivo::customers
