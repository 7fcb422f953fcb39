/*
 * Builds the title bar with its log-out button.
 */
#include "features/home/home_bar.h"

#include "shared/sign_out.h"

#include "shared/app_bar.h"

#include "core/async.h"

#include <QToolButton>

namespace tandivo::home {

QWidget *homeBar(AppScope &scope, QWidget *parent)
{
    auto *bar = new AppBar(QObject::tr("Tandivo"), parent);
    QToolButton *logout = bar->addAction(Glyph::logout, QStringLiteral("logout"));
    // The bar is the context object, so the connection ends with it. The scope is captured by
    // reference and must outlive the bar.
    QObject::connect(logout, &QToolButton::clicked, bar,
                     [bar, &scope] { startDetached(signOutAsking(bar, scope)); });
    return bar;
}

} // namespace tandivo::home
