/*
 * Makes a route's page and pushes it on the nearest navigator. Both maker and navigator are
 * checked before the page is made, so a failed open leaves no page without an owner.
 */
#include "shared/navigation/open_route.h"

#include "shared/navigation/navigator.h"

#include <QDebug>

namespace tandivo::detail {

QWidget *pushRoutePage(QWidget *from, const std::function<QWidget *()> &makePage, const char *routeName)
{
    Navigator *navigator = Navigator::of(from);
    if (!makePage || !navigator) {
        qDebug().noquote() << "route" << routeName
                           << (makePage ? "opened off any navigator" : "not registered");
        return nullptr;
    }
    QWidget *page = makePage();
    if (page)
        navigator->push(page);
    return page;
}

} // namespace tandivo::detail
