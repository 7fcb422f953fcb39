/*
 * Reads typed values out of a key-value store and keeps that store in an INI file through
 * QSettings. The typed reads rest on contains and value, and give none both for a missing key and
 * for a value that does not convert. The constructor deals with a leftover lock and the file's
 * mode before it opens the settings. Changes made with setValue wait for sync or the event loop,
 * while storeOffThread writes through a second settings object on a worker thread.
 */
#include "platform/preferences.h"

#include "core/off_thread.h"
#include "platform/app_paths.h"
#include "platform/private_files.h"

#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tandivo::platform {

std::optional<QString> Preferences::text(const QString &key) const
{
    if (!contains(key))
        return std::nullopt;
    const QVariant v = value(key);
    // A number passes too and comes back as its digits, 42 as "42".
    if (!v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

std::optional<bool> Preferences::flag(const QString &key) const
{
    if (!contains(key))
        return std::nullopt;
    const QVariant v = value(key);
    // A value just set is still a boolean, but one read back from the INI file is text, so both
    // forms are taken. Others, such as "1" or "yes", give none.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<qint64> Preferences::whole(const QString &key) const
{
    if (!contains(key))
        return std::nullopt;
    bool ok = false;
    const qint64 n = value(key).toLongLong(&ok);
    // A failed conversion also returns 0, so ok is what tells it from a stored 0. The text "12"
    // gives 12, "12.5" gives none.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> Preferences::number(const QString &key) const
{
    if (!contains(key))
        return std::nullopt;
    bool ok = false;
    const double d = value(key).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QCoro::Task<bool> Preferences::storeOffThread(QString key, QVariant value)
{
    // Nothing here waits, so the write runs on the calling thread and has ended when the call
    // returns.
    setValue(key, value);
    co_return sync();
}

SettingsPreferences::SettingsPreferences(const QString &path)
    : m_file(path.isEmpty() ? preferencesFile() : path)
{
    // Must come before QSettings is opened on the file, whose writes would wait for that lock.
    removeAbandonedLock(m_file);
    makePrivateFile(m_file);
    m_settings = std::make_unique<QSettings>(m_file, QSettings::IniFormat);
}

bool SettingsPreferences::removeAbandonedLock(const QString &file)
{
    const QByteArray lock = QFile::encodeName(file + QStringLiteral(".lock"));
    // Opened without creating it, so a missing lock simply gives false.
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    // A lock with content names its owner and is left to Qt. LOCK_NB makes flock fail at once when
    // a writer holds the lock, instead of waiting for it.
    const bool abandoned =
        ::fstat(fd, &info) == 0 && info.st_size == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Unlinked while the flock is still held; the close after it lets go.
    const bool removed = abandoned && ::unlink(lock.constData()) == 0;
    ::close(fd);
    return removed;
}

SettingsPreferences::~SettingsPreferences() = default;

bool SettingsPreferences::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QVariant SettingsPreferences::value(const QString &key) const
{
    return m_settings->value(key);
}

void SettingsPreferences::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void SettingsPreferences::remove(const QString &key)
{
    m_settings->remove(key);
}

bool SettingsPreferences::sync()
{
    m_settings->sync();
    // QSettings::sync returns nothing, so a failure has to be read from the status.
    return m_settings->status() == QSettings::NoError;
}

QCoro::Task<bool> SettingsPreferences::storeOffThread(QString key, QVariant value)
{
    // Not through m_settings: a value set there is written by its own
    // thread's loop at the next turn.
    auto write = [file = m_file, key = std::move(key), value = std::move(value)] {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(key, value);
        // Written now and not in the destructor, which would come too late for the status returned
        // below.
        settings.sync();
        return settings.status() == QSettings::NoError;
    };
    co_return co_await runOffThread(std::move(write));
}

} // namespace tandivo::platform
