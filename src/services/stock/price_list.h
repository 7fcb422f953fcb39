#pragma once

// Price lists sent to the customers of one price tier by WhatsApp: the
// service composes the message and sends it; the client picks the tier,
// reads the preview and asks for the send.
//
//     QList<PricingCategory> tiers = offeredTiers(all);          // "retail" left out
//     PricePreview p = pricePreviewOf(answer);
//     SnackBar::show(w, sendResultText(sendResultOf(answer)));

#include "data/models/business_records.h"

#include <boost/json/value.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::stock {

struct PricePreview
{
    std::optional<QString> message; // none before a preview answered
    qint64 recipients = 0;
    qint64 items = 0;
    bool whatsappConfigured = true;
    bool templateSet = true;
    bool operator==(const PricePreview &) const = default;
};

struct PriceSendResult
{
    QString sent = QStringLiteral("0");   // as the service wrote it
    QString failed = QStringLiteral("0"); // as the service wrote it
    bool anyFailed = false;
    std::optional<QString> note;
};

// The tiers in the service's order without those named exactly "retail" in
// any case (not trimmed: " Retail" stays).
QList<PricingCategory> offeredTiers(QList<PricingCategory> tiers);

// Missing values count as empty, 0 or false; counts drop their fraction.
PricePreview pricePreviewOf(const std::optional<boost::json::value> &answer);
PriceSendResult sendResultOf(const std::optional<boost::json::value> &answer);
// "Sent to 12 customer(s)", " · 2 failed" when some failed, then a line with the note.
QString sendResultText(const PriceSendResult &result);

} // namespace tandivo::stock
