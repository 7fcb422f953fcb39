#pragma once

#include <QString>

#include <exception>
#include <string>

namespace tandivo {

// An answer larger than the client takes: its declared length, or what came
// of it, went beyond the cap. The service was reached; the answer is dropped.
class AnswerTooLargeException : public std::exception
{
public:
    explicit AnswerTooLargeException(qint64 maxBytes);

    qint64 maxBytes() const { return m_maxBytes; }
    // "The server's answer is larger than 32 MB."
    QString message() const { return QString::fromStdString(m_what); }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    qint64 m_maxBytes;
    std::string m_what;
};

} // namespace tandivo
