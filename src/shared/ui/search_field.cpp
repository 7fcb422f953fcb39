/*
 * Turns typing into debounced search requests. An edit goes to typed, which restarts or stops the
 * single-shot timer; the timer's end and Enter both lead to request, which records the query in
 * m_last and emits it. typed compares the new text with m_last to see whether there is anything to
 * ask.
 */
#include "shared/ui/search_field.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QTimer>

namespace tandivo::ui {

SearchField::SearchField(const QString &objectName, QWidget *parent)
    : QLineEdit(parent), m_timer(new QTimer(this))
{
    setObjectName(objectName);
    setClearButtonEnabled(true);
    setPlaceholderText(tr("Search"));
    addAction(icons::icon(Glyph::search, 20, color(ColorRole::onSurfaceVariant)), QLineEdit::LeadingPosition);
    m_timer->setSingleShot(true);
    m_timer->setInterval(defaultDebounce);
    connect(m_timer, &QTimer::timeout, this, &SearchField::request);
    // textEdited, unlike textChanged, stays silent on setText, so filling the box from code starts
    // no search.
    connect(this, &QLineEdit::textEdited, this, &SearchField::typed);
    connect(this, &QLineEdit::returnPressed, this, &SearchField::request);
}

void SearchField::setDebounce(std::chrono::milliseconds interval)
{
    m_timer->setInterval(interval);
}

std::chrono::milliseconds SearchField::debounce() const
{
    return m_timer->intervalAsDuration();
}

QString SearchField::query() const
{
    return text().trimmed();
}

bool SearchField::isPending() const
{
    return m_timer->isActive();
}

void SearchField::typed()
{
    const QString q = query();
    if (q.isEmpty()) {
        m_timer->stop();
        if (!m_last.isEmpty())
            request();
        return;
    }
    if (q == m_last) {
        // Typed back to what was last searched: nothing new to ask.
        m_timer->stop();
        return;
    }
    // Starting a running timer restarts it: at 350 ms, letters typed at 0, 100 and 200 ms give one
    // search at 550 ms.
    m_timer->start();
}

void SearchField::request()
{
    // Enter may come while the timer runs; without the stop the same query would be sent twice.
    m_timer->stop();
    m_last = query();
    Q_EMIT searchRequested(m_last);
}

} // namespace tandivo::ui
