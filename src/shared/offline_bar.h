#pragma once

// The strip at the very top of the window that says the service cannot be
// reached and that what is shown comes from saved answers, and how old they
// are, and whether sales rung now are kept (not while this computer's
// database takes no writes). It shows only while offline with a saved answer
// served; otherwise it takes no space. It has no timer: the age is worked out
// at each update.

#include "core/clock.h"
#include "data/local/db_error.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;

namespace tandivo {

class SyncService;

struct OfflineStatus
{
    bool online = true;
    // When the saved answer last served in place of a live one was saved.
    std::optional<QDateTime> staleSince;
    // Why what is rung now would not be kept on this computer; none while it would be.
    std::optional<db::WriteRefusal> notSaved;
};

class OfflineBar : public QWidget
{
    Q_OBJECT
public:
    explicit OfflineBar(const Clock &clock = Clock::system(), QWidget *parent = nullptr);

    // Redraws at every change of the sync service; none shows nothing.
    void follow(SyncService *service);
    // Redraws for the status (none: no source of status, nothing to show).
    void setStatus(std::optional<OfflineStatus> status);
    QString text() const;

    // "a moment ago", "5 min ago", "1 hour ago", "3 days ago".
    static QString howOld(const QDateTime &time, const QDateTime &now);

private:
    const Clock &m_clock;
    QLabel *m_text;
};

} // namespace tandivo
