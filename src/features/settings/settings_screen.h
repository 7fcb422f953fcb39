#pragma once

// The one settings screen. Every user edits and saves the business settings
// form; a user whose role is exactly "ADMIN" also gets a strip of tabs: the
// till's hardware (with the customer display's business settings), the
// settings managers of the business, and the restaurant's and hotel's set-up
// by the business type as edited. The business form and the customer
// display block are one set of edits with one save, kept across tab
// switches; a manager tab is built anew each time it is chosen.
//
// The form shows and saves only settings read from the service: when the
// settings held are still the defaults (their load failed), the screen reads
// them first, and no save runs until that succeeded. Leaving with unsaved
// edits, or leaving a manager tab that holds some, asks first. A save that
// succeeds closes the screen; one that fails keeps every edit.

#include "services/settings/business_settings.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

class QToolButton;

namespace tandivo::ui {
class BusyButton;
}

namespace tandivo {
class AppScope;
class Spinner;
namespace ui {
class SettingsPage;
class TabPages;
} // namespace ui
} // namespace tandivo

namespace tandivo::settings {

class BusinessForm;
class CustomerDisplayBlock;

class SettingsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsScreen(AppScope &scope, QWidget *parent = nullptr);

    // The tabs; none for a user who is not an administrator.
    ui::TabPages *tabs() const { return m_tabs; }

private:
    QWidget *businessTab();
    QWidget *hardwareTab();
    void addTabs();

    QCoro::Task<> load();
    void show(const BusinessSettings &held);
    QCoro::Task<> save();
    BusinessSettings edited() const;
    void updateTabs();
    void updateSaveActions();
    void revealErrors();
    QCoro::Task<> loadNetwork();

    AppScope &m_scope;
    BusinessSettings m_held;
    ui::SettingsPage *m_page;
    BusinessForm *m_business;
    CustomerDisplayBlock *m_display;
    QWidget *m_businessTab;
    ui::TabPages *m_tabs = nullptr;
    ui::BusyButton *m_formSave;
    QToolButton *m_barSave = nullptr;
    Spinner *m_barSpinner = nullptr;
    bool m_saving = false;
    bool m_formFocused = false;
};

} // namespace tandivo::settings
