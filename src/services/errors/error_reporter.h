#pragma once

// ErrorReporter: sends the program's unhandled errors to "/errors/report",
// each distinct error (its place and message) once per run, only while a user
// is signed in, in the background, and never disturbing the user when the
// report itself fails.
//
//     ErrorReporter reporter(client);
//     reporter.listen();   // before the first screen; the app runs on a GuardedApplication
//
// listen() installs both process-wide hooks: framework errors (exceptions
// out of event handlers, with the Qt module as "where"; the toolkit's own
// handling, the log, runs first) and errors escaping detached tasks
// ("where" = "app"; they are logged by core/async as well). The reporter
// must live until the process ends, or be destroyed, which takes its hooks
// out again.

#include "core/async.h"
#include "services/errors/framework_errors.h"

#include <QSet>
#include <QString>

namespace tandivo {

class ApiClient;

class ErrorReporter
{
public:
    static constexpr qsizetype maxWhereLength = 200;
    static constexpr qsizetype maxMessageLength = 2000;

    explicit ErrorReporter(ApiClient &client);
    ~ErrorReporter();
    ErrorReporter(const ErrorReporter &) = delete;
    ErrorReporter &operator=(const ErrorReporter &) = delete;

    // Installs the two hooks. Called once.
    void listen();

    // Reports one error: nothing when "where|message" was met before in this
    // run, or when nobody is signed in (the error then stays unreported for
    // the run); else POST {"where", "message"} cut to 200 and 2000
    // characters, not waited for, every failure ignored.
    void report(QString message, QString where);

private:
    ApiClient &m_client;
    QSet<QString> m_seen;
    bool m_listening = false;
    FrameworkErrorHandler m_keptFrameworkHandler;
    AsyncErrorHandler m_keptAsyncHandler;
};

} // namespace tandivo
