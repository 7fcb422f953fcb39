#pragma once

#include <QMap>
#include <QString>

#include <exception>
#include <string>

namespace tandivo {

// A refusal of the service: an answer whose status is outside 200 to 299.
// what() is the friendly message, the text screens show (as plain text).
class ApiException : public std::exception
{
public:
    ApiException(int statusCode, QString body);

    int statusCode() const { return m_statusCode; }
    // The answer's body as received (for diagnostics; never shown raw as rich text).
    const QString &body() const { return m_body; }
    QString friendlyMessage() const { return m_friendly; }
    // The body's field errors ("error": {"fieldErrors": {"name": ["message", ...]}}):
    // each field with a non-empty list, to its first message as text. Empty
    // when the body has none.
    QMap<QString, QString> fieldErrors() const;
    const char *what() const noexcept override { return m_what.c_str(); }

    // The text for a refusal, first rule that gives one (the "error" member
    // is also found in a body cut short, when it was read whole):
    // 1. the body's "error" when it is text (even empty);
    // 2. for an "error" object with a "fieldErrors" object: each field whose
    //    value is a non-empty list, as "name: first message", in the order
    //    received, joined by ", " (when at least one);
    // 3. 401 "Session expired. Please log in again."; 403 "You do not have
    //    permission to do that."; 404 "Not found.";
    // 4. the body text when not empty; else "Request failed (<status>)".
    static QString friendlyMessageFor(int statusCode, const QString &body);

private:
    int m_statusCode;
    QString m_body;
    QString m_friendly;
    std::string m_what;
};

} // namespace tandivo
