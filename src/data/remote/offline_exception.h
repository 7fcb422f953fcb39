#pragma once

#include <QString>

#include <exception>

namespace tandivo {

// A request that got no answer: time-out, refused or dropped connection,
// unknown host, failed TLS handshake, malformed address. Its text is always
// the same, whatever the cause.
class OfflineException : public std::exception
{
public:
    static constexpr const char *text = "No connection to the server.";

    const char *what() const noexcept override { return text; }
    QString message() const { return QString::fromLatin1(text); }
};

} // namespace tandivo
