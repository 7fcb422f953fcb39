/*
 * Puts an email together from a ready document, with the sender's note, if there is one, placed
 * above it in both the HTML and the plain text.
 */
#include "services/messaging/email_body.h"

#include "services/documents/html_escape.h"

namespace tandivo::messaging {

EmailMessage composeEmail(const QString &to, const QString &subject, const QString &note, const QString &html,
                          const QString &text)
{
    EmailMessage m{to.trimmed(), subject.trimmed(), html, text};
    const QString trimmedNote = note.trimmed();
    if (!trimmedNote.isEmpty()) {
        // The note is typed text, so it is escaped, and pre-wrap keeps its line breaks; html goes
        // in as it is.
        m.html =
            QStringLiteral("<p style=\"font-family:Arial,sans-serif;font-size:13px;white-space:pre-wrap\">") +
            documents::escapeHtml(trimmedNote) + QStringLiteral("</p><hr>") + html;
        m.text = trimmedNote + QStringLiteral("\n\n") + text;
    }
    return m;
}

} // namespace tandivo::messaging
