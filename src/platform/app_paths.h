#pragma once

#include <QString>

namespace tandivo::platform {

// Where the application keeps its files. TANDIVO_HOME, when set, holds all of
// them in one folder (used by tests and the demo so they never touch the
// user's real files).

// The user's application-documents folder (holds "kovani.sqlite"); made when
// missing, private to its owner (0700).
QString appDocumentsDir();

// The per-user preference file (its folder private to its owner).
QString preferencesFile();

// A private per-user folder (mode 0700) for files written for printing; made when missing.
QString privateTempDir();

// The folder whose units the user's service manager reads
// ($XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user); under
// TANDIVO_HOME a folder of its own, which no manager reads. Not made here.
QString userUnitDir();

} // namespace tandivo::platform
