#pragma once

// The one way a failure becomes the text a user reads:
//   a refusal of the service   its friendly message ("Not found.", the "error" text ...)
//   no answer                  "No connection to the server."
//   a malformed answer         the reader's text ("The server sent data that is not valid JSON.")
//   a write this computer's database refused   "Could not save on this computer: its
//                              disk is full. Nothing was recorded." (or: its database
//                              cannot be written)
//   a file that could not be read or written, a UserError   its text
//   anything else              "Something went wrong. Please try again." (the raw
//                              text goes to the debug log, never to the screen)
//
//     catch (...) { ui::showText(m_error, ui::userMessage(std::current_exception())); }
//     const ui::Failure f = ui::failureFrom(error);   // with the field errors of a 422

#include "data/local/db_error.h"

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
    // Why this computer's database took no write (db::WriteFailure): nothing was recorded.
    std::optional<db::WriteRefusal> notSaved;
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

// Why this computer keeps nothing now, as a clause: "its disk is full", "its
// database cannot be written".
QString notSavedReason(db::WriteRefusal refusal);

} // namespace tandivo::ui
