/*
 * Runs `make` once per client UUID and keeps its answer, so that a repeated request gets the first
 * answer back and does nothing twice.
 */
#include "first_answer.h"

#include "document_kinds.h"
#include "json_members.h"
#include "routes.h"

namespace tandivo::standin {

namespace {

constexpr std::string_view kAnswerKind = "first_answer";

} // namespace

Answered firstAnswer(StandinStore &s, std::string_view entity, const boost::json::object &body,
                     const std::function<boost::json::value()> &make)
{
    const std::string uuid = textMember(body, "clientUuid").value_or("");
    // Without a UUID a repeat cannot be recognised, so `make` runs on each call.
    if (uuid.empty())
        return {make(), false};
    // False means the UUID is already taken, which is a repeat only if the entity matches.
    if (!s.addDocument(uuid, entity, "", body, nowSeconds())) {
        if (s.documentEntity(uuid).value_or("") != entity)
            throw Refusal(409, "That client UUID belongs to another document.");
        const std::optional<boost::json::object> kept = s.record(kAnswerKind, uuid);
        const boost::json::value *answer = kept ? kept->if_contains("answer") : nullptr;
        return {answer ? *answer : boost::json::value(boost::json::object{}), true};
    }
    Answered made{make(), false};
    s.putRecord(kAnswerKind, boost::json::object{{"id", uuid}, {"answer", made.answer}});
    return made;
}

} // namespace tandivo::standin
