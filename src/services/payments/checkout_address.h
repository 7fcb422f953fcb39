#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tandivo::payments {

// The checkout page the service answered, when it is one that may be opened
// and sent to a customer: an absolute http or https address with a host.
// Anything else (a relative path, another scheme, an address that does not
// read) gives none, and the payment does not go on.
std::optional<QUrl> checkoutAddress(const QString &text);

// The address as it is shown, copied and sent: fully percent-encoded, so it
// holds no space, quote or angle bracket.
QString addressText(const QUrl &url);

} // namespace tandivo::payments
