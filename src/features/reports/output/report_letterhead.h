#pragma once

// Who the report is from, as its text view, print page and sent text head
// it: the shop's name, the details line (address, city, "Tel: " and the
// phone, e-mail; the empty ones left out) and the stored logo.
//
//     const Letterhead head = letterheadOf(scope.settings().settings());
//     head.details   -> {"12 Ring Road", "Accra", "Tel: 024 000 0000"}

#include "services/documents/receipt_logo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo {
struct BusinessSettings;
}

namespace tandivo::reports {

struct Letterhead
{
    QString shopName;
    QStringList details;
    // As stored: a data address, or anything else a settings answer held.
    std::optional<QString> logoData;
};

Letterhead letterheadOf(const BusinessSettings &settings);

using documents::logoBytes;

} // namespace tandivo::reports
