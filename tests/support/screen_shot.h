#pragma once

// Pictures for a person to look at, taken only with TANDIVO_SHOTS_DIR set:
// the whole screen under a real display (xcb, so that open drop-down lists
// and dialog windows show as a user sees them), the widget's window
// offscreen. Header only; link tandivo_shared.
//
//     test::shootScreen(rig.navigator.window(), QStringLiteral("cash-entry-error"));

#include "shared/ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace tandivo::test {

// True when pictures are taken; the application then has its theme, as a user's has.
inline bool shootingScreens()
{
    if (qEnvironmentVariable("TANDIVO_SHOTS_DIR").isEmpty())
        return false;
    if (qApp->styleSheet().isEmpty())
        ui::applyTheme(*qApp);
    return true;
}

inline void shootScreen(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
    if (!shootingScreens() || !window)
        return;
    QTest::qWait(250); // painted, pop-ups placed
    QDir().mkpath(dir);
    const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb")
                             ? QGuiApplication::primaryScreen()->grabWindow(0)
                             : window->window()->grab();
    shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace tandivo::test
