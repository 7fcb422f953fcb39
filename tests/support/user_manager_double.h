#pragma once

// The desktop's user service manager as the application reaches it:
// org.freedesktop.systemd1 on a private bus (PrivateBus), over the unit
// folder the test gives. It reads the folder's units at Reload, as the real
// one does, so a unit written but not reloaded is not found; it enables and
// disables with a link in timers.target.wants; it runs nothing. Every call is
// written down, and one method can be made to refuse.
//
//     PrivateBus bus;
//     UserManagerDouble manager(bus, units.path());
//     ... // the application arms its notice
//     QCOMPARE(manager.active, QStringList{"tandivo-daily-summary.timer"});
//     QVERIFY(manager.started["tandivo-daily-summary.timer"].contains("OnCalendar=2031-03-30 20:00:00
//     Europe/Berlin"));

#include "private_notifications.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QStringList>

namespace tandivo::test {

// One line of what enabling or disabling changed: its kind, the link and where it points.
struct UnitFileChange
{
    QString type;
    QString file;
    QString destination;
};

class UserManagerDouble : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
    Q_PROPERTY(QStringList UnitPath READ readUnitPath)
public:
    // Owns org.freedesktop.systemd1 on a connection of its own.
    UserManagerDouble(const PrivateBus &bus, QString unitFolder);
    ~UserManagerDouble() override;

    // "Reload", "RestartUnit <unit> <mode>", "EnableUnitFiles <units>", ...
    QStringList calls;
    // The units as the last Reload read them: file name -> text.
    QMap<QString, QString> loaded;
    // The units started and not stopped, and the text each was started from.
    QStringList active;
    QMap<QString, QString> started;
    // The method that answers with an error ("RestartUnit"); none when empty.
    QString refuse;
    // The folders it says it reads units from: the test's and the system's.
    QStringList unitPath;
    QStringList readUnitPath() const { return unitPath; }

public Q_SLOTS:
    void Reload();
    QDBusObjectPath StartUnit(const QString &name, const QString &mode);
    QDBusObjectPath RestartUnit(const QString &name, const QString &mode);
    QDBusObjectPath StopUnit(const QString &name, const QString &mode);
    // Types named in full: the bus finds a slot's types by the names written here.
    bool EnableUnitFiles(const QStringList &files, bool runtime, bool force,
                         QList<tandivo::test::UnitFileChange> &changes);
    QList<tandivo::test::UnitFileChange> DisableUnitFiles(const QStringList &files, bool runtime);

private:
    bool refused(const QString &method);
    QDBusObjectPath start(const QString &method, const QString &name, const QString &mode);

    QString m_connection;
    QString m_folder;
};

} // namespace tandivo::test

Q_DECLARE_METATYPE(tandivo::test::UnitFileChange)
