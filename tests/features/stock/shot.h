#pragma once

// A look at a screen as a user sees it: with TANDIVO_SHOT_DIR set, the
// widget's window is saved there as <name>.png. Nothing otherwise.

#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace tandivo::test {

inline void saveShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("TANDIVO_SHOT_DIR");
    if (dir.isEmpty() || !w)
        return;
    QTest::qWait(200); // painted
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace tandivo::test
