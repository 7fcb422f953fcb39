#pragma once

// An error whose text is written for users: no internals, no source
// positions. The one failure-to-text function of the UI kit shows its text
// as it is; any other error it does not know becomes a generic text.
//
//     throw UserError(QObject::tr("The receipt page could not be written."));

#include <QString>

#include <stdexcept>

namespace tandivo {

class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace tandivo
