#pragma once

#include "services/messaging/messaging_service.h"

#include <QString>

namespace tandivo::messaging {

// The e-mail as sent: the recipient and subject trimmed; a note (trimmed, not
// empty) goes above the content, escaped in a paragraph of the page and as
// typed in the plain text. Without a note the page and text go unchanged.
EmailMessage composeEmail(const QString &to, const QString &subject, const QString &note, const QString &html,
                          const QString &text);

} // namespace tandivo::messaging
