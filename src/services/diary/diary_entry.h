#pragma once

// The business's diary: to-dos, reminders and appointments as the service
// keeps them, and what the entry editor sends back.
//
//     DiaryEntryDraft draft{.title = u"Call the bank"_s, .pickedDay = QDate(2026, 3, 5)};
//     diaryEntryBody(draft)  -> {"title":"Call the bank","notes":"",
//                                "date":"2026-03-05T00:00:00.000","priority":"normal"}

#include <boost/json/object.hpp>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct DiaryEntry
{
    std::optional<QString> id; // none: the entry cannot be ticked, edited or deleted
    QString title;
    QString notes;
    // The date as the service wrote it, and read in the zone that text names
    // (local time when it names none); no moment when it does not read.
    std::optional<QString> dateText;
    std::optional<QDateTime> date;
    QString priority = QStringLiteral("normal");
    bool done = false;

    // Not done, with a readable date before `now`.
    bool isOverdue(const QDateTime &now) const;

    static DiaryEntry fromJson(const boost::json::object &o);
};

// The open entries, then the done ones, each group in the order given.
QList<DiaryEntry> openThenDone(QList<DiaryEntry> entries);

// "low", "normal" or "high"; anything else counts as "normal".
QString knownPriority(const QString &priority);

struct DiaryEntryDraft
{
    QString title;
    QString notes;
    // A day picked in the editor goes as that day's local midnight; without
    // one, the entry's date goes back as it was received; without either, null.
    std::optional<QDate> pickedDay;
    std::optional<QString> keptDateText;
    QString priority = QStringLiteral("normal");
};

// {"title", "notes", "date", "priority"}, always all four.
boost::json::object diaryEntryBody(const DiaryEntryDraft &draft);

} // namespace tandivo
