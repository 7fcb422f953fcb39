#pragma once

// The one way a failure becomes the text a user reads:
//   a refusal of the service   its friendly message ("Not found.", the "error" text ...)
//   no answer                  "No connection to the server."
//   a malformed answer         the reader's text ("The server sent data that is not valid JSON.")
//   a file that could not be read or written, a UserError   its text
//   anything else              "Something went wrong. Please try again." (the raw
//                              text goes to the debug log, never to the screen)
//
//     catch (...) { ui::showText(m_error, ui::userMessage(std::current_exception())); }
//     const ui::Failure f = ui::failureFrom(error);   // with the field errors of a 422

#include <QMap>
#include <QString>

#include <exception>
#include <optional>

namespace tandivo::ui {

struct Failure
{
    QString message;
    // A refusal's field errors: the service's field name to its first message.
    QMap<QString, QString> fieldErrors;
    // No answer came (OfflineException).
    bool offline = false;
    // The status of a refusal; none for any other failure.
    std::optional<int> status;
    std::exception_ptr error;
};

QString userMessage(std::exception_ptr error);
Failure failureFrom(std::exception_ptr error);

// Whether a screen's own phrase ("Sign up failed: ") goes before every
// failure, or before all but the service's refusals, which read as their
// friendly message alone.
enum class Prefix { always, exceptRefusals };
QString prefixed(const Failure &failure, const QString &prefix, Prefix when = Prefix::always);

// The text for failures that carry none a user can read.
QString genericFailureText();

} // namespace tandivo::ui
