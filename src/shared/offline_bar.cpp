/*
 * Shows or hides a one-line warning according to the sync service's state. follow connects to the
 * service's change signal and draws once at once; each update packs the service's state into an
 * OfflineStatus, and setStatus alone decides on text and visibility. The clock is held by
 * reference and must outlive the bar.
 */
#include "shared/offline_bar.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"
#include "shared/ui/user_message.h"

#include "services/sync/sync_service.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tandivo {

OfflineBar::OfflineBar(const Clock &clock, QWidget *parent)
    : QWidget(parent), m_clock(clock), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("offlineBar"));
    // A QWidget subclass does not paint a style sheet's background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(8);
    auto *glyph = icons::label(Glyph::cloudOff, 15, ui::color(ui::ColorRole::onPrimary), this);
    glyph->setObjectName(QStringLiteral("offlineBarIcon"));
    layout->addWidget(glyph, 0, Qt::AlignTop);
    m_text->setObjectName(QStringLiteral("offlineBarText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    layout->addWidget(m_text, 1);
    setVisible(false);
}

void OfflineBar::follow(SyncService *service)
{
    if (!service) {
        setStatus(std::nullopt);
        return;
    }
    auto update = [this, service] {
        setStatus(OfflineStatus{service->online(), service->staleSince(), service->saveRefusal()});
    };
    connect(service, &SyncService::changed, this, update);
    // The signal tells only of later changes, so the present state is drawn here.
    update();
}

void OfflineBar::setStatus(std::optional<OfflineStatus> status)
{
    // Being offline is not enough: without a saved answer's time there is no age to show, and the
    // bar stays hidden.
    const bool show = status && !status->online && status->staleSince;
    if (show && status->notSaved) {
        // Both texts go into one arg call, so a "%2" inside the first would not be taken for a
        // placeholder.
        m_text->setText(
            tr("No connection — showing what was saved %1. Sales you ring now cannot be kept on this "
               "computer: %2.")
                .arg(howOld(*status->staleSince, m_clock.now()), ui::notSavedReason(*status->notSaved)));
    } else if (show) {
        m_text->setText(tr("No connection — showing what was saved %1. Sales you ring now are kept and sent "
                           "when the line returns.")
                            .arg(howOld(*status->staleSince, m_clock.now())));
    } else {
        m_text->clear();
    }
    setVisible(show);
}

QString OfflineBar::text() const
{
    return m_text->text();
}

// Whole units are cut off, not rounded: 119 minutes give "1 hour ago" and 47 hours "1 day ago". A
// time later than `now` gives a negative count and so reads "a moment ago".
QString OfflineBar::howOld(const QDateTime &time, const QDateTime &now)
{
    const qint64 elapsedMs = time.msecsTo(now);
    const qint64 minutes = elapsedMs / 60000;
    const qint64 hours = elapsedMs / 3600000;
    const qint64 days = elapsedMs / 86400000;
    if (minutes < 1)
        return QStringLiteral("a moment ago");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min ago");
    if (hours < 24)
        return QString::number(hours) +
               (hours == 1 ? QStringLiteral(" hour ago") : QStringLiteral(" hours ago"));
    return QString::number(days) + (days == 1 ? QStringLiteral(" day ago") : QStringLiteral(" days ago"));
}

} // namespace tandivo
