/*
 * Sorts a caught exception by its type and gives a screen the text and details to show.
 * failureFrom() does the sorting and fills a Failure; userMessage() keeps only its message, and
 * prefixed() works on a finished Failure to put a screen's own phrase in front.
 */
#include "shared/ui/user_message.h"

#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "shared/file_io_native.h"

#include "core/json.h"
#include "core/user_error.h"

#include <QCoreApplication>
#include <QDebug>

namespace tandivo::ui {

QString genericFailureText()
{
    return QCoreApplication::translate("UserMessage", "Something went wrong. Please try again.");
}

QString notSavedReason(db::WriteRefusal refusal)
{
    switch (refusal) {
    case db::WriteRefusal::diskFull:
        return QCoreApplication::translate("UserMessage", "its disk is full");
    case db::WriteRefusal::notWritable:
        break;
    }
    return QCoreApplication::translate("UserMessage", "its database cannot be written");
}

Failure failureFrom(std::exception_ptr error)
{
    Failure f;
    f.error = error;
    // Handlers are tried from the top, so std::exception has to stay below the specific types, or
    // it would take those derived from it first.
    try {
        // With a null pointer nothing is thrown, and the generic text is set below.
        if (error)
            std::rethrow_exception(error);
        f.message = genericFailureText();
    } catch (const ApiException &e) {
        f.message = e.friendlyMessage();
        f.fieldErrors = e.fieldErrors();
        f.status = e.statusCode();
    } catch (const OfflineException &e) {
        f.message = e.message();
        f.offline = true;
    } catch (const db::WriteFailure &e) {
        qWarning().noquote() << "Local write refused:" << e.what();
        f.notSaved = e.refusal();
        f.message =
            QCoreApplication::translate("UserMessage", "Could not save on this computer: %1. Nothing was "
                                                       "recorded.")
                .arg(notSavedReason(e.refusal()));
    } catch (const json::FormatError &e) {
        f.message = e.message();
    } catch (const FileIoError &e) {
        f.message = e.message();
    } catch (const UserError &e) {
        f.message = e.message();
    } catch (const std::exception &e) {
        // Library texts carry source positions and internals: log them only.
        qWarning().noquote() << "Failure shown as the generic text:" << e.what();
        f.message = genericFailureText();
    } catch (...) {
        f.message = genericFailureText();
    }
    return f;
}

QString prefixed(const Failure &failure, const QString &prefix, Prefix when)
{
    // Only an ApiException sets the status, so it marks a refusal: under exceptRefusals "Not
    // found." stays bare, while an offline failure still gets the prefix.
    if (when == Prefix::exceptRefusals && failure.status)
        return failure.message;
    return prefix + failure.message;
}

QString userMessage(std::exception_ptr error)
{
    return failureFrom(error).message;
}

} // namespace tandivo::ui
