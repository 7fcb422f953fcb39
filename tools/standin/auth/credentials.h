#pragma once

// Salted password hashes and bearer tokens. The store keeps only hashes: a
// copied database file gives away neither a password nor a usable token.

#include <string>
#include <string_view>

namespace tandivo::standin {

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", with a fresh random salt.
std::string hashPassword(std::string_view password);
// Checks a password against a stored hash in constant time; false for a malformed hash.
bool verifyPassword(std::string_view password, std::string_view stored);

// A new bearer token: 32 bytes from the secure random source, as hex.
std::string newToken();
// The SHA-256 of a token as hex: how tokens are stored and looked up.
std::string tokenDigest(std::string_view token);

} // namespace tandivo::standin
