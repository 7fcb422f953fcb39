#pragma once

// The "Online Store" tab of the settings screen: the service's connector to
// a WooCommerce store (on or off, the store's address, its consumer key and
// secret) and the two jobs started by hand, pushing products and stock and
// importing the store's orders. Made anew each time its tab is chosen; it
// loads then, and again after each save or job. Nothing is saved and no job
// starts before the configuration was read; one save or job runs at a time.
//
// The consumer key and secret are never shown; their fields start empty, a
// value is sent only when typed, and they are emptied after a save; their
// hints say when one is stored.

#include "services/settings/online_store_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QLabel;

namespace tandivo {
class AppScope;
namespace ui {
class BusyButton;
class FormField;
class SettingsPage;
} // namespace ui
} // namespace tandivo

namespace tandivo::settings {

class ServiceSettingsPanel;

class CommerceManager : public QWidget
{
    Q_OBJECT
public:
    explicit CommerceManager(AppScope &scope, QWidget *parent = nullptr);

    ui::SettingsPage *page() const;

private:
    enum class Job { pushProducts, importOrders };

    void buildConnector();
    void buildSync();
    QCoro::Task<> load();
    void showSettings(const OnlineStoreSettings &held);
    OnlineStoreEntries entries() const;
    QCoro::Task<> put();
    void afterSave();
    QCoro::Task<> runJob(Job job);
    bool isBusy() const;
    void updateButtons();

    OnlineStoreService m_service;
    ServiceSettingsPanel *m_panel;
    ui::FormField *m_enabled = nullptr;
    ui::FormField *m_url = nullptr;
    ui::FormField *m_key = nullptr;
    ui::FormField *m_secret = nullptr;
    QLabel *m_lastImport = nullptr;
    ui::BusyButton *m_push = nullptr;
    ui::BusyButton *m_import = nullptr;
    bool m_jobRunning = false;
};

} // namespace tandivo::settings
