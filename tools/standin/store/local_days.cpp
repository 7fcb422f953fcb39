/*
 * Turns date and time texts into local calendar days or moments. Text is trimmed, then told apart
 * by length: ten characters are read as a day, longer text as a moment. What does not read gives
 * an empty or absent result, not an exception.
 */
#include "local_days.h"

#include "json_members.h"

#include <QDateTime>
#include <QString>

namespace tandivo::standin {

namespace {

QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
}

} // namespace

std::string localDayOf(std::string_view dateText)
{
    const QString text = qText(dateText);
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? text.toStdString() : std::string();
    }
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return {};
    return at.toLocalTime().date().toString(Qt::ISODate).toStdString();
}

std::string localDayOf(const boost::json::object &entry)
{
    return localDayOf(textMember(entry, "date").value_or(""));
}

std::optional<int64_t> instantOf(std::string_view timeText)
{
    const QString text = qText(timeText);
    if (text.size() <= 10)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toSecsSinceEpoch();
}

bool isDayText(std::string_view text)
{
    // 2026-02-30 has ten characters but gives an empty day, so comparing the result with the text
    // refuses it.
    return text.size() == 10 && localDayOf(text) == text;
}

} // namespace tandivo::standin
