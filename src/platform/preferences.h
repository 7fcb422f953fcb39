#pragma once

#include <QCoro/QCoroTask>

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace tandivo::platform {

// The per-user key-value preference store. Values keep their kind: text,
// boolean, whole number or real number.
class Preferences
{
public:
    virtual ~Preferences() = default;

    virtual bool contains(const QString &key) const = 0;
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    // Writes pending changes to permanent storage; false when that failed.
    virtual bool sync() = 0;
    // Sets one value and writes it to permanent storage off the calling
    // thread (a write of the file takes tens of milliseconds); false when
    // that failed. What is read here meanwhile may still be the old value:
    // the caller keeps what it wrote. Unless a store does better, set and
    // written at once.
    virtual QCoro::Task<bool> storeOffThread(QString key, QVariant value);

    std::optional<QString> text(const QString &key) const;
    std::optional<bool> flag(const QString &key) const;
    std::optional<qint64> whole(const QString &key) const;
    std::optional<double> number(const QString &key) const;
};

// Preferences in an INI file (QSettings), one per user.
class SettingsPreferences final : public Preferences
{
public:
    // The file of platform::preferencesFile() unless a path is given, kept
    // private to its owner (0600: made so, narrowed when found wider). A
    // write lock of that file left empty by a process that died (see
    // removeAbandonedLock) is removed first.
    explicit SettingsPreferences(const QString &path = QString());
    ~SettingsPreferences() override;

    bool contains(const QString &key) const override;
    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool sync() override;
    // Written through a settings object of the worker's own, which takes
    // the file's lock as this one does; this one reads the value once it
    // reads the file again.
    QCoro::Task<bool> storeOffThread(QString key, QVariant value) override;

    // QSettings guards each write with "<file>.lock". A process killed after
    // creating that lock and before writing its owner into it leaves it
    // empty, and Qt takes an empty lock as held until it is 30 s old: every
    // write of the preferences would block the calling thread till then. An
    // empty lock that no process holds (Qt's writers hold theirs with flock)
    // is removed; true when one was.
    static bool removeAbandonedLock(const QString &file);

private:
    QString m_file;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tandivo::platform
