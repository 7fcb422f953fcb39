/*
 * Issues six-digit codes and checks them against a salted hash filed under the lower-case address.
 * A check takes two transactions: the first reads the record, then the hash is verified with no
 * transaction open, and the second reads the record again before it counts the try or spends the
 * code.
 */
#include "one_time_codes.h"

#include "auth_reply.h"
#include "credentials.h"
#include "json_members.h"
#include "routes.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Six digits from the secure random source, without modulo bias.
std::string sixDigits()
{
    constexpr uint32_t range = 1000000;
    // UINT32_MAX % 1000000 is 967295, so the limit is 4294000000: draws from there up are
    // repeated, and each code has exactly 4294 draws that lead to it.
    constexpr uint32_t limit = UINT32_MAX - UINT32_MAX % range;
    uint32_t n = 0;
    do {
        if (RAND_bytes(reinterpret_cast<unsigned char *>(&n), sizeof n) != 1)
            throw std::runtime_error("the secure random source failed");
    } while (n >= limit);
    // Pads with zeros on the left: 42 becomes "000042".
    std::string digits = std::to_string(n % range);
    return std::string(6 - digits.size(), '0') + digits;
}

// 0 when missing or no integer, so a record without "expiresAt" counts as expired.
int64_t whole(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_int64() ? v->get_int64() : 0;
}

} // namespace

std::string OneTimeCodes::issue(std::string_view email)
{
    const std::string code = sixDigits();
    const bj::object record{{"id", addressKey(email)},
                            {"hash", hashPassword(code)},
                            {"expiresAt", nowSeconds() + lifetimeSeconds},
                            {"tries", 0}};
    m_store.transaction([&](StandinStore &s) { s.putRecord(m_kind, record); });
    return code;
}

bool OneTimeCodes::use(std::string_view email, std::string_view code)
{
    const std::string key = addressKey(email);
    const std::optional<bj::object> record =
        m_store.transaction([&](StandinStore &s) { return s.record(m_kind, key); });
    if (!record)
        return false;
    const std::string hash = textMember(*record, "hash").value_or("");
    if (whole(*record, "expiresAt") < nowSeconds()) {
        m_store.transaction([&](StandinStore &s) { s.removeRecord(m_kind, key); });
        return false;
    }
    // The slow check runs outside the store's lock.
    const bool right = code.size() == 6 && verifyPassword(code, hash);
    return m_store.transaction([&](StandinStore &s) {
        std::optional<bj::object> now = s.record(m_kind, key);
        // Each issue salts afresh, so the hash also tells two issues apart, even if they drew the
        // same digits.
        if (!now || textMember(*now, "hash") != hash)
            return false; // spent or replaced meanwhile
        const int64_t tries = whole(*now, "tries") + 1;
        // With four tries counted, a fifth wrong one removes the record; a right one on the fifth
        // still succeeds.
        if (right || tries >= maxTries) {
            s.removeRecord(m_kind, key);
        } else {
            (*now)["tries"] = tries;
            s.putRecord(m_kind, *now);
        }
        return right;
    });
}

} // namespace tandivo::standin
