#pragma once

// The settings screen on the in-process stand-in, with a user of a given
// role signed in: the service's settings to serve, the screen opened after
// the start-up load (or after a failed one), its tabs and what was sent.

#include "features/settings/settings_screen.h"

#include "services/settings/settings_provider.h"
#include "shared/snack_bar.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/settings_page.h"
#include "shared/ui/tab_pages.h"

#include "screen_rig.h"
#include "task_wait.h"

#include <boost/json.hpp>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tandivo::test {

inline const std::string kMakola =
    R"({"shopName":"Makola Mart","addressLine":"12 Kojo St","city":"Accra","phone":"0201234567",)"
    R"("currency":"GHS","businessType":"retail","tenantSlug":"makola","demo":false,)"
    R"("loyaltyEnabled":true,"loyaltyEarnPerCurrency":2,"loyaltyRedeemValue":0.05})";

struct SettingsRig : ScreenRig
{
    explicit SettingsRig(const QString &role = QStringLiteral("ADMIN"), bool owner = false)
    {
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("userName"), QStringLiteral("Ama"));
        prefs.setValue(QStringLiteral("role"), role);
        prefs.setValue(QStringLiteral("isOwner"), owner);
        wait(session.restore());
        // The page the settings screen is opened over, as the home screen is.
        navigator.push(new QWidget);
        // The service keeps what it is sent and answers with it.
        server.route("PUT", "/settings", [](const RecordedRequest &r) { return Reply::json(r.body); });
        server.reply("GET", "/settings/network", Reply::json(R"({"ips":[]})"));
    }
    ~SettingsRig()
    {
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    // The settings the start-up load reads, then the screen once its form
    // shows them; nullptr when it never did.
    settings::SettingsScreen *openWith(const std::string &held = kMakola)
    {
        server.reply("GET", "/settings", Reply::json(held));
        wait(scope.settings().load());
        auto *screen = open<settings::SettingsScreen>();
        return QTest::qWaitFor([this] { return ready(); }, 5000) ? screen : nullptr;
    }
    bool ready() const { return page()->state() == ui::SettingsPage::State::ready; }

    ui::SettingsPage *page() const { return child<ui::SettingsPage>("businessSettings"); }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QCheckBox *box(const char *name) const { return child<QCheckBox>(name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }

    // The shown segments of the tab strip, "|"-joined; "" without a strip.
    QString segments() const
    {
        auto *tabs = maybeChild<ui::TabPages>("settingsTabs");
        if (!tabs)
            return QString();
        QStringList shown;
        for (const QString &value : tabs->strip()->values()) {
            if (!tabs->strip()->segment(value)->isHidden())
                shown << tabs->strip()->segment(value)->text().replace(QStringLiteral("&&"),
                                                                       QStringLiteral("&"));
        }
        return shown.join(QLatin1Char('|'));
    }
    void chooseTab(const char *value) const
    {
        QTest::mouseClick(child<QPushButton>(qPrintable(QStringLiteral("settingsTabsStrip_") + value)),
                          Qt::LeftButton);
    }
    QString currentTab() const { return child<ui::TabPages>("settingsTabs")->current(); }

    int puts() const { return server.countOf("PUT", "/settings"); }
    boost::json::object sent() const
    {
        return server.requestsTo("PUT", "/settings").back().json().as_object();
    }
    std::string sentText() const { return server.requestsTo("PUT", "/settings").back().body; }

    QString snack() const
    {
        SnackBar *s = SnackBar::current(&navigator);
        return s ? s->text() : QString();
    }
};

} // namespace tandivo::test
