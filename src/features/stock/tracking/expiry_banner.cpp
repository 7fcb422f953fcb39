/*
 * Asks the server for batches within 30 days, counts the expired and the expiring ones, and shows
 * a tappable strip if there are any. The constructor starts load() only for a signed-in session;
 * load() stores the counts and lets showCounts() set the colours, text and visibility. A left
 * click opens the expiring-stock report.
 */
#include "features/stock/tracking/expiry_banner.h"

#include "core/async.h"
#include "data/remote/api_client.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/icons.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/report_route_types.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace tandivo::stock {

ExpiryBanner::ExpiryBanner(AppScope &scope, QWidget *parent)
    : QFrame(parent), m_scope(scope), m_icon(new QLabel(this)), m_text(new QLabel(this)),
      m_chevron(new QLabel(this))
{
    setObjectName(QStringLiteral("expiryBanner"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    m_text->setObjectName(QStringLiteral("expiryBannerText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(ui::font(ui::TextRole::body));
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    row->addWidget(m_chevron);
    // Hidden until showCounts() has something to show, so the strip does not flash up while the
    // answer is awaited.
    setVisible(false);
    // The home screen is built again as a session ends too: nothing to ask then.
    if (scope.session().signedIn())
        startDetached(load());
    else
        m_loading = false;
}

QString ExpiryBanner::text() const
{
    return m_text->text();
}

QCoro::Task<> ExpiryBanner::load()
{
    QPointer<ExpiryBanner> self(this);
    const ApiQuery query{{QStringLiteral("days"), QStringLiteral("30")}};
    try {
        const std::optional<boost::json::value> answer =
            co_await m_scope.api().get(QStringLiteral("/stock/batches"), query);
        if (!self)
            co_return;
        // Assigned only when the request and the counting both succeed; after a failure
        // showCounts() runs with the counts as they were.
        m_counts = expiryCounts(batchesOf(answer));
    } catch (...) {
        // Silent: a failure looks like nothing to warn of.
        if (!self)
            co_return;
    }
    m_loading = false;
    showCounts();
}

void ExpiryBanner::showCounts()
{
    // Expired batches outrank expiring ones: 1 expired and 5 expiring gives the error tone, 0 and
    // 5 the warning tone.
    const bool expired = m_counts.expired > 0;
    // The tone's container behind, its text colour on the labels.
    ui::setTone(this, expired ? ui::Tone::error : ui::Tone::warning);
    const ui::ColorRole fore = expired ? ui::ColorRole::onErrorContainer : ui::ColorRole::warning;
    m_icon->setPixmap(icons::icon(Glyph::calendarToday, 20, ui::color(fore)).pixmap(20, 20));
    m_chevron->setPixmap(icons::icon(Glyph::chevronRight, 20, ui::color(fore)).pixmap(20, 20));
    m_text->setText(expiryBannerText(m_counts));
    setVisible(m_counts.expired > 0 || m_counts.expiring > 0);
}

void ExpiryBanner::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Releasing outside the strip does nothing, so a press can be called off by dragging away.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The expiring-stock report of the reports module.
    openRoute(this, m_scope, ReportsRoute{QStringLiteral("expiring")});
}

} // namespace tandivo::stock
