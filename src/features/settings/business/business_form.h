#pragma once

// The business settings form: identity, logo, templates, switches, loyalty,
// the ways to taxes, currencies, the shop server and the cash categories,
// the self-service kiosk links and the business type. Its fields belong to
// the settings page's form, which tracks what changed and saves; this widget
// fills them from the settings read and writes them into the settings sent.
//
//     m_business = new BusinessForm(scope, page->form());
//     m_business->fill(read);                      // after a successful load
//     BusinessSettings sent = read;
//     m_business->writeTo(sent);                   // once the form's checks passed

#include "services/settings/business_settings.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;

namespace tandivo {
class AppScope;
namespace ui {
class Form;
class FormField;
} // namespace ui
} // namespace tandivo

namespace tandivo::settings {

class CurrencyField;
class DecimalField;
class KioskBox;
class LogoRow;
class TemplateChoice;

class BusinessForm : public QWidget
{
    Q_OBJECT
public:
    // The business types a demonstration account may switch between.
    static QStringList demoBusinessTypes();

    BusinessForm(AppScope &scope, ui::Form *form, QWidget *parent = nullptr);

    // Shows `held` in every control; the business type as a drop-down when
    // `held` is a demonstration account's, else read-only.
    void fill(const BusinessSettings &held);
    // The form's values by the rules of what is sent: texts trimmed, empty
    // name, footer and currency as their defaults, a blank loyalty figure as
    // its default. Only after the form's checks passed (a figure that does
    // not read blocks the save before this).
    void writeTo(BusinessSettings &out) const;

    // The type as edited (the drop-down's choice, else the one read).
    const std::optional<QString> &businessType() const { return m_type; }
    void setNetworkAddresses(const QStringList &addresses);
    // Puts the keys in the first field.
    void focusFirst();

Q_SIGNALS:
    void businessTypeChanged();
    // Enter in a one-line field.
    void saveAsked();

private:
    QWidget *identity();
    QWidget *templates();
    QWidget *switches();
    QWidget *loyalty();
    QWidget *money();
    QWidget *kiosk();
    QWidget *businessTypeBlock();
    QWidget *links();
    ui::FormField *line(const QString &name, const QString &label);
    void updateLoyaltyShown();
    void updateTypeShown();

    AppScope &m_scope;
    ui::Form *m_form;
    std::optional<QString> m_type;
    bool m_demo = false;

    LogoRow *m_logo = nullptr;
    CurrencyField *m_currency = nullptr;
    TemplateChoice *m_docTemplate = nullptr;
    TemplateChoice *m_receiptTemplate = nullptr;
    QCheckBox *m_loyaltyOn = nullptr;
    QWidget *m_loyaltyFields = nullptr;
    DecimalField *m_earn = nullptr;
    DecimalField *m_redeem = nullptr;
    QCheckBox *m_selfService = nullptr;
    KioskBox *m_kiosk = nullptr;
    QWidget *m_typeDemo = nullptr;   // the drop-down of a demonstration account
    QWidget *m_typeLocked = nullptr; // the type shown, not to be changed
    QComboBox *m_typeChoice = nullptr;
    QLineEdit *m_typeShown = nullptr;
    QLabel *m_typePointer = nullptr;
};

} // namespace tandivo::settings
