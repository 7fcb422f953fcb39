#pragma once

// Six-digit codes that would go out by e-mail: the sign-up verification and
// the password reset. Each address holds at most one code of a kind, kept as
// a salted hash for 15 minutes; a new code replaces the old one, the right
// code works once, and five wrong tries spend it.

#include "shared_store.h"

#include <string>
#include <string_view>

namespace tandivo::standin {

class OneTimeCodes
{
public:
    static constexpr int64_t lifetimeSeconds = 15 * 60;
    static constexpr int maxTries = 5;

    // `kind`: the record kind the codes are filed under.
    OneTimeCodes(SharedStore &store, std::string kind) : m_store(store), m_kind(std::move(kind)) {}

    // A new code for the address.
    std::string issue(std::string_view email);
    // True, and the code spent, when `code` is the address's live code.
    bool use(std::string_view email, std::string_view code);

private:
    SharedStore &m_store;
    std::string m_kind;
};

} // namespace tandivo::standin
