#pragma once

// Runs a command-line tool (Chromium, pdftotext, pdfinfo) and gives what it
// printed, or a text in brackets saying why it could not: the failing
// comparison then shows the reason.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace tandivo::test {

inline QString runTool(const QString &tool, const QStringList &args)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return QStringLiteral("(%1 is not installed)").arg(tool);
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(tool, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace tandivo::test
