/*
 * Turns the date text of an entry into a yyyy-MM-dd day, so that callers can compare days as plain
 * text.
 */
#include "cash_days.h"

#include "json_members.h"

#include <QDateTime>
#include <QString>

namespace tandivo::standin {

std::string localDayOf(std::string_view dateText)
{
    const QString text = QString::fromUtf8(dateText.data(), qsizetype(dateText.size())).trimmed();
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? text.toStdString() : std::string();
    }
    // In a zone one hour ahead of UTC, "2026-03-05T23:30:00.000Z" becomes 2026-03-06.
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return {};
    return at.toLocalTime().date().toString(Qt::ISODate).toStdString();
}

std::string localDayOf(const boost::json::object &entry)
{
    return localDayOf(textMember(entry, "date").value_or(""));
}

} // namespace tandivo::standin
