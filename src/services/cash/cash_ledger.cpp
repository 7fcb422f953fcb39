/*
 * Prepares the cash ledger for display and for its request. ledgerQuery builds the parameters that
 * fetch entries, visibleEntries narrows a loaded list by type and search text, and the remaining
 * functions turn one entry into its title, detail line and signed amount. Fixed words are
 * translated, while dates keep English month names whatever the system's language.
 */
#include "services/cash/cash_ledger.h"

#include "services/cash/cash_service.h"

#include "core/format.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace tandivo::cash {

namespace {

QString trLedger(const char *text)
{
    return QCoreApplication::translate("tandivo::cash", text);
}

const QString kSeparator = QStringLiteral("  \u00b7  ");

// The locale is fixed, so month names and their short forms do not follow the machine's settings.
QString englishDate(QDate day, const QString &pattern)
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(day, pattern);
}

} // namespace

QList<CashEntry> visibleEntries(const QList<CashEntry> &entries, const QString &typeFilter, const QString &search)
{
    // Both the search and the searched text are lowercased, so case does not matter. A search of
    // spaces only becomes empty and filters nothing.
    const QString needle = search.trimmed().toLower();
    QList<CashEntry> out;
    for (const CashEntry &e : entries) {
        if (typeFilter != u"ALL" && e.type != typeFilter)
            continue;
        if (!needle.isEmpty()) {
            // The fields are joined by spaces into one text, so a search may run across
            // neighbours: party "Ama" with note "Rent" is found by "ama rent". Missing fields take
            // part as empty texts.
            const QString hay = QStringList{e.party.value_or(QString()), e.note.value_or(QString()),
                                            e.reference.value_or(QString()), e.categoryName.value_or(QString()),
                                            e.subCategoryName.value_or(QString())}
                                    .join(u' ')
                                    .toLower();
            if (!hay.contains(needle))
                continue;
        }
        out.append(e);
    }
    return out;
}

// Gives "Stock → Rice" when both names are there, the one name alone when only one is, and an
// empty text when neither is; entryTitle and entryLine test for that empty case.
QString categoryPath(const CashEntry &entry)
{
    QStringList parts;
    if (entry.categoryName)
        parts << *entry.categoryName;
    if (entry.subCategoryName)
        parts << *entry.subCategoryName;
    return parts.join(QStringLiteral(" → "));
}

QString entryTitle(const CashEntry &entry)
{
    // The first text that is not empty wins: the note, then the category path, then the plain
    // direction.
    if (entry.note && !entry.note->isEmpty())
        return *entry.note;
    if (const QString path = categoryPath(entry); !path.isEmpty())
        return path;
    return entry.isIn() ? trLedger("Cash in") : trLedger("Cash out");
}

QString entryLine(const CashEntry &entry)
{
    QStringList parts;
    // The date and the mode are written for every entry, so the line is never without parts; path
    // and party join only when they have text, which avoids doubled separators.
    parts << (entry.date ? englishDate(entry.date->date(), QStringLiteral("d MMM yyyy")) : trLedger("date unknown"));
    if (const QString path = categoryPath(entry); !path.isEmpty())
        parts << path;
    if (entry.party && !entry.party->isEmpty())
        parts << *entry.party;
    parts << cashModeLabel(entry.mode);
    return parts.join(kSeparator);
}

QString signedAmount(const CashEntry &entry, const QString &currency)
{
    // The sign follows the entry's direction, not the amount's own sign. Everything that is not
    // cash in gets the true minus sign U+2212, not a hyphen.
    const QChar sign = entry.isIn() ? QChar(u'+') : QChar(0x2212);
    return sign + format::signedMoney(currency, entry.amount);
}

ApiQuery ledgerQuery(const QString &bookId, const std::optional<std::pair<QDate, QDate>> &range,
                     const std::optional<QString> &categoryId)
{
    // Book and row limit go with every request; the dates and the category are added only when
    // chosen, so an unset filter sends no key.
    ApiQuery query{{QStringLiteral("bookId"), bookId}, {QStringLiteral("take"), QString::number(ledgerTake)}};
    if (range) {
        query.append({QStringLiteral("from"), range->first.toString(QStringLiteral("yyyy-MM-dd"))});
        query.append({QStringLiteral("to"), range->second.toString(QStringLiteral("yyyy-MM-dd"))});
    }
    if (categoryId)
        query.append({QStringLiteral("categoryId"), *categoryId});
    return query;
}

QString rangeLabel(QDate from, QDate to)
{
    // A range from 1 to 5 March 2026 reads "1 Mar 26 – 5 Mar 26"; both ends are written in full
    // even within one month.
    return englishDate(from, QStringLiteral("d MMM yy")) + QStringLiteral(" – ") +
           englishDate(to, QStringLiteral("d MMM yy"));
}

} // namespace tandivo::cash
