#pragma once

// A tab whose settings the service keeps (messaging, payments, the online
// store) opened alone on the in-process stand-in, for an administrator:
// its page, fields, buttons and snack bar, and what was sent.

#include "settings_rig.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"

#include <QLabel>

#include <atomic>
#include <memory>

namespace tandivo::test {

struct ServiceTabRig : SettingsRig
{
    // The state of the page named `pageName` on top.
    ui::SettingsPage::State state(const char *pageName) const
    {
        return child<ui::SettingsPage>(pageName)->state();
    }
    bool waitReady(const char *pageName) const
    {
        return QTest::qWaitFor([&] { return state(pageName) == ui::SettingsPage::State::ready; }, 5000);
    }
    ui::BusyButton *save() const { return child<ui::BusyButton>("save"); }
    void type(const char *field, const QString &text) const { edit(field)->setText(text); }
    QString caption(const char *field) const
    {
        return child<QLabel>(qPrintable(QLatin1String(field) + QStringLiteral("Label")))->text();
    }
    QString failure(const char *pageName) const
    {
        return child<QWidget>(qPrintable(QLatin1String(pageName) + QStringLiteral("Failure")))
            ->findChild<QLabel *>(QStringLiteral("emptyStateMessage"))
            ->text();
    }
    // Bodies of the requests sent to `method` `path`, oldest first.
    std::vector<boost::json::object> bodies(const std::string &method, const std::string &path) const
    {
        std::vector<boost::json::object> out;
        for (const RecordedRequest &r : server.requestsTo(method, path))
            out.push_back(r.json().as_object());
        return out;
    }
    // A member's text, "-" when it is missing or no text.
    static QString textOf(const boost::json::object &o, const char *key)
    {
        const boost::json::value *v = o.if_contains(key);
        return v && v->is_string()
                   ? QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()))
                   : QStringLiteral("-");
    }
    // Answers GET `path` with `first` once, then with `later`.
    void answerThenChange(const std::string &path, std::string first, std::string later)
    {
        auto served = std::make_shared<std::atomic<int>>(0);
        server.route("GET", path, [served, first, later](const RecordedRequest &) {
            return Reply::json(served->fetch_add(1) == 0 ? first : later);
        });
    }
};

} // namespace tandivo::test
