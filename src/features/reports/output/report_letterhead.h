#pragma once

// Who the report is from, as its text view, print page and sent text head
// it: the shop's name, the details line (address, city, "Tel: " and the
// phone, e-mail; the empty ones left out) and the stored logo.
//
//     const Letterhead head = letterheadOf(scope.settings().settings());
//     head.details   -> {"12 Ring Road", "Accra", "Tel: 024 000 0000"}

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

// The logo's image bytes: the Base64 after the first ",", or the whole text
// when there is none; none when there is no logo or it does not decode.
std::optional<QByteArray> logoBytes(const std::optional<QString> &logoData);

} // namespace tandivo::reports
