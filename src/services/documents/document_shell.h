#pragma once

// The one page builder under every A4 template.

#include "data/models/doc_records.h"

#include <QLatin1String>
#include <QString>

namespace tandivo {
struct BusinessSettings;
}

namespace tandivo::documents {

struct ShellFlags
{
    // At most one of the four headers; none is the classic header.
    bool headerModern = false;
    bool headerNote = false;
    bool headerPro = false;
    bool headerStatement = false;
    // Drops the logo.
    bool monochrome = false;
};

QString documentShell(const BusinessSettings &settings, const DocData &data, QLatin1String css,
                      ShellFlags flags);

// The title's last word in capitals ("Customer Invoice" gives "INVOICE").
QString shortTitle(const QString &title);

} // namespace tandivo::documents
