/*
 * Reads diary entries from JSON, sorts and judges them for display, and builds the body that saves
 * a draft. The date travels in two forms: the received text, kept to be sent back unchanged, and
 * the moment read from it, used for comparing. Members of an unexpected type fall back to defaults
 * instead of failing the entry.
 */
#include "services/diary/diary_entry.h"

#include "core/iso_text.h"
#include "core/iso_time.h"
#include "core/json.h"
#include "core/json_convert.h"

#include <algorithm>

namespace tandivo {

namespace {

namespace bj = boost::json;

QString plainText(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

} // namespace

bool DiaryEntry::isOverdue(const QDateTime &now) const
{
    // An entry without a readable date is never overdue, nor is one dated exactly `now`.
    return !done && date && *date < now;
}

DiaryEntry DiaryEntry::fromJson(const bj::object &o)
{
    DiaryEntry e;
    const bj::value *id = json::member(o, "id");
    if (id && !id->is_null()) {
        const QString text = json::textForm(*id);
        if (!text.isEmpty())
            e.id = text;
    }
    e.title = plainText(o, "title");
    e.notes = plainText(o, "notes");
    const bj::value *date = json::member(o, "date");
    if (date && date->is_string()) {
        // Kept before parsing, so a date that cannot be read still has its text.
        e.dateText = json::toQString(date->get_string());
        if (const std::optional<IsoTime> t = readIsoTime(*e.dateText))
            e.date = toDateTime(*t);
    }
    const bj::value *priority = json::member(o, "priority");
    if (priority && priority->is_string())
        e.priority = json::toQString(priority->get_string());
    const bj::value *done = json::member(o, "done");
    // Only a JSON true counts; 1 or "true" leaves the entry open.
    e.done = done && done->is_bool() && done->get_bool();
    return e;
}

QList<DiaryEntry> openThenDone(QList<DiaryEntry> entries)
{
    // The stable form keeps the given order inside both groups, which std::partition does not
    // promise.
    std::stable_partition(entries.begin(), entries.end(), [](const DiaryEntry &e) { return !e.done; });
    return entries;
}

QString knownPriority(const QString &priority)
{
    // Matches exact lower case: "High" gives "normal".
    if (priority == QLatin1String("low") || priority == QLatin1String("high"))
        return priority;
    return QStringLiteral("normal");
}

bj::object diaryEntryBody(const DiaryEntryDraft &draft)
{
    bj::object body;
    body["title"] = json::toJsonString(draft.title.trimmed());
    body["notes"] = json::toJsonString(draft.notes.trimmed());
    // A picked day wins over the kept text. With neither, an explicit null is sent, so the key is
    // present in every case.
    if (draft.pickedDay)
        body["date"] = json::toJsonString(isoLocalText(draft.pickedDay->startOfDay()));
    else if (draft.keptDateText)
        body["date"] = json::toJsonString(*draft.keptDateText);
    else
        body["date"] = nullptr;
    body["priority"] = json::toJsonString(knownPriority(draft.priority));
    return body;
}

} // namespace tandivo
