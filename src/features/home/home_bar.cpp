#include "features/home/home_bar.h"

#include "services/session/session.h"

#include "shared/app_bar.h"

#include "core/async.h"

#include <QToolButton>

namespace tandivo::home {

QWidget *homeBar(Session &session, QWidget *parent)
{
    auto *bar = new AppBar(QObject::tr("Tandivo"), parent);
    QToolButton *logout = bar->addAction(Glyph::logout, QStringLiteral("logout"));
    QObject::connect(logout, &QToolButton::clicked, bar, [&session] { startDetached(session.logout()); });
    return bar;
}

} // namespace tandivo::home
