/*
 * Turns one upload's JSON object into the texts of its row and the batch id that an undo needs.
 * Members are read leniently: a missing or null one becomes an empty text, which then drops its
 * part of the line or gives no batch.
 */
#include "services/cash/cash_uploads.h"

#include "core/json_convert.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace tandivo::cash {

namespace {

namespace bj = boost::json;

QString memberTextOf(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

// The day a text names, as written: no move to local time.
QDate dayOf(const QString &text)
{
    // Cutting to ten characters drops the time and zone before parsing, so "2026-03-05T23:30:00Z"
    // stays 5 March in any time zone. A shorter text gives an invalid date.
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    return text.size() >= 10 ? day : QDate();
}

QString ukDate(const QDateTime &at, const QString &pattern)
{
    // The locale is fixed, so month names stay English whatever the system's language.
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(at, pattern);
}

} // namespace

QString uploadLine(const bj::object &upload)
{
    QStringList parts;
    const QDate from = dayOf(memberTextOf(upload, "from"));
    const QDate to = dayOf(memberTextOf(upload, "to"));
    if (from.isValid() && to.isValid())
        parts << ukDate(from.startOfDay(), QStringLiteral("d MMM yyyy")) + QStringLiteral(" – ") +
                     ukDate(to.startOfDay(), QStringLiteral("d MMM yyyy"));
    // Unlike the days above, this is a moment, so it is moved to local time before it is shown.
    const QDateTime at = QDateTime::fromString(memberTextOf(upload, "importedAt"), Qt::ISODateWithMs);
    if (at.isValid())
        parts << QStringLiteral("uploaded ") + ukDate(at.toLocalTime(), QStringLiteral("d MMM, HH:mm"));
    return parts.join(QStringLiteral("  \u00b7  "));
}

QString uploadTitle(const bj::object &upload)
{
    return memberTextOf(upload, "entries") + QStringLiteral(" entries");
}

std::optional<QString> uploadBatch(const bj::object &upload)
{
    const QString batch = memberTextOf(upload, "batch");
    if (batch.isEmpty())
        return std::nullopt;
    return batch;
}

ImportOptions importOptions(bool dayFirst, const std::optional<QString> &defaultBookName)
{
    return ImportOptions{.dayFirst = dayFirst, .defaultBookName = defaultBookName};
}

} // namespace tandivo::cash
