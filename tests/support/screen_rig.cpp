#include "screen_rig.h"

#include "screen_shot.h"
#include "task_wait.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/reference_store.h"
#include "services/catalog/catalog_provider.h"

namespace tandivo::test {

ScreenRig::ScreenRig(RigParts parts) : devices(parts)
{
    using namespace std::chrono_literals;
    client.setTimeout(3s);
    scope.provide<catalog::CatalogProvider>(
        [](AppScope &s) { return std::make_unique<catalog::CatalogProvider>(s.database()); });
    // Pictures show the screens as the application draws them.
    shootingScreens();
    navigator.resize(1366, 768);
    navigator.show();
    // Without a window manager (a test display) nothing else activates the window.
    if (shootingScreens())
        navigator.activateWindow();
}

void ScreenRig::cacheProducts(const QString &jsonArray)
{
    QList<std::pair<QString, QString>> rows;
    const boost::json::value all = json::parse(jsonArray);
    for (const boost::json::value &p : all.as_array())
        rows.push_back({json::textForm(p.as_object().at("id")), json::toJsonText(p.as_object())});
    wait(db::ReferenceStore(database).writeRows(db::ReferenceTable::Products, rows, {}));
}

ScreenRig::~ScreenRig()
{
    // Pages go before the scope's objects they hold on to.
    while (navigator.depth() > 0) {
        QWidget *page = navigator.top();
        navigator.removeWidget(page);
        delete page;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

RouteRegistry &ScreenRig::routes()
{
    return scope.shared<RouteRegistry>();
}

void ScreenRig::closeTop()
{
    QWidget *page = navigator.top();
    navigator.removeWidget(page);
    delete page;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tandivo::test
