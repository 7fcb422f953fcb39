#pragma once

// The handler of framework errors: exceptions thrown out of event handlers
// (building, laying out, drawing screens, input callbacks). Qt has no hook of
// its own for them; GuardedApplication catches them in notify() and hands
// them here. The handler installed at start is the toolkit's own handling:
// it logs the error.

#include <QString>

#include <functional>

namespace tandivo {

// `where` names the Qt module of the object that received the event.
using FrameworkErrorHandler = std::function<void(const QString &message, const QString &where)>;

// The toolkit's own handling: writes the error to the log.
void logFrameworkError(const QString &message, const QString &where);

// Installs the handler of framework errors; returns the one it replaces.
FrameworkErrorHandler setFrameworkErrorHandler(FrameworkErrorHandler handler);

// Passes a framework error to the installed handler (none: nothing happens).
void handleFrameworkError(const QString &message, const QString &where);

} // namespace tandivo
