#pragma once

// Files and folders that only their owner may read: the database, the
// preference file and the folders that hold them.

#include <QString>

namespace tandivo::platform {

// Makes the file when missing, readable and writable by its owner only
// (0600), and narrows one found wider. Qt's atomic saves and SQLite's
// journals keep the mode of the file they replace or belong to, so later
// writes stay private. Failures are left to whoever opens the file next.
void makePrivateFile(const QString &path);

// Makes the folder when missing, with mode 0700, and narrows one found wider.
void makePrivateDir(const QString &path);

} // namespace tandivo::platform
