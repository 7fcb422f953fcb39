/*
 * Turns passwords into salted PBKDF2 hashes and makes random bearer tokens with OpenSSL, writing
 * all bytes as lower-case hex. hashPassword puts the scheme, iteration count and salt into its
 * result, so verifyPassword can repeat the derivation from the stored text alone. Nothing is kept
 * between calls, and a failing random source or derivation throws std::runtime_error.
 */
#include "credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace tandivo::standin {

namespace {

// Applies to new hashes only: verifyPassword takes the count from the stored text, so older hashes
// still verify after a change here.
constexpr int kIterations = 100000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";

std::string toHex(const unsigned char *data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0xf]);
    }
    return out;
}

// False for an odd length or a pair that is not hex, and `out` may then hold the bytes read so
// far; empty text gives true and no bytes.
bool fromHex(std::string_view hex, std::vector<unsigned char> &out)
{
    if (hex.size() % 2 != 0)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars stops at the first character that is no digit: "4g" reads as 4 without an
        // error, and only the end check refuses it.
        if (ec != std::errc() || end != hex.data() + i + 2)
            return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

std::vector<unsigned char> randomBytes(size_t n)
{
    std::vector<unsigned char> out(n);
    if (RAND_bytes(out.data(), int(n)) != 1)
        throw std::runtime_error("the secure random source failed");
    return out;
}

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char> &salt,
                                  int iterations, size_t length)
{
    std::vector<unsigned char> out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                          EVP_sha256(), int(length), out.data()) != 1)
        throw std::runtime_error("password hashing failed");
    return out;
}

} // namespace

std::string hashPassword(std::string_view password)
{
    const std::vector<unsigned char> salt = randomBytes(kSaltBytes);
    const std::vector<unsigned char> hash = derive(password, salt, kIterations, kHashBytes);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + toHex(salt.data(), salt.size()) +
           "$" + toHex(hash.data(), hash.size());
}

bool verifyPassword(std::string_view password, std::string_view stored)
{
    // scheme$iterations$salt$hash
    std::string_view parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The last part takes all that remains, so a fifth field would end up in the hash and fail
        // in fromHex.
        const size_t end = i < 3 ? stored.find('$', start) : stored.size();
        if (end == std::string_view::npos)
            return false;
        parts[i] = stored.substr(start, end - start);
        start = end + 1;
    }
    int iterations = 0;
    auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    std::vector<unsigned char> salt, expected;
    // An empty hash has to be refused here: comparing zero bytes would match whatever password was
    // given.
    if (parts[0] != kScheme || ec != std::errc() || end != parts[1].data() + parts[1].size() ||
        iterations < 1 || !fromHex(parts[2], salt) || !fromHex(parts[3], expected) || expected.empty())
        return false;
    const std::vector<unsigned char> actual = derive(password, salt, iterations, expected.size());
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

std::string newToken()
{
    const std::vector<unsigned char> bytes = randomBytes(32);
    return toHex(bytes.data(), bytes.size());
}

// Unsalted on purpose of lookup: the same token must give the same digest each time.
std::string tokenDigest(std::string_view token)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(token.data()), token.size(), digest);
    return toHex(digest, sizeof digest);
}

} // namespace tandivo::standin
