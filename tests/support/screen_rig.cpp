#include "screen_rig.h"

namespace tandivo::test {

ScreenRig::ScreenRig(RigParts parts) : devices(parts)
{
    using namespace std::chrono_literals;
    client.setTimeout(3s);
    navigator.resize(1366, 768);
    navigator.show();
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
