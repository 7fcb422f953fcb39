#pragma once

// A post that makes something each time it is taken (a kitchen ticket, a
// voucher batch, a draft run) made once per "clientUuid": a repeat, whose
// first answer the client lost, gets that first answer again. A post without
// a client UUID is made each time.
//
//     const Answered a = store.transaction([&](StandinStore &s) {
//         return firstAnswer(s, "voucher_batch", *body, [&] { return issue(s); });
//     });
//     sendJson(res, a.answer, a.repeat ? 200 : 201);

#include "standin_store.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <string_view>

namespace tandivo::standin {

struct Answered
{
    boost::json::value answer;
    bool repeat = false;
};

// Inside the store's transaction. Throws Refusal(409) when the client UUID
// already named a document of another kind.
Answered firstAnswer(StandinStore &s, std::string_view entity, const boost::json::object &body,
                     const std::function<boost::json::value()> &make);

} // namespace tandivo::standin
