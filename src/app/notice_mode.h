#pragma once

// The one-shot mode the desktop's timers start: "tandivo --notify
// daily-summary" or "--notify cash-reminder" shows that notice through the
// desktop's notification server and ends. Fixed words only: no window, no
// network, nothing read of the business.
//
//     if (const std::optional<QString> name = noticeAsked(argc, argv))
//         return showNoticeAndEnd(argc, argv, *name);

#include <QString>

#include <optional>

namespace tandivo {

// The name after "--notify" (or in "--notify=<name>"), when the program was started so.
std::optional<QString> noticeAsked(int argc, char **argv);

// Runs its own event loop until the server answered. The exit status: 0
// when shown, 1 when no server took it, 2 for a name no notice has.
int showNoticeAndEnd(int &argc, char **argv, const QString &name);

} // namespace tandivo
