#pragma once

// What a recorded sales document prints and sends: the A4 document's
// content, its label and e-mail subject, and the plain-text summary that goes
// out by WhatsApp and as the text of an e-mail. Pure functions of the
// document and the business settings.

#include "data/models/doc_records.h"

#include <QString>

namespace tandivo {
struct BusinessSettings;
struct SalesOrder;
} // namespace tandivo

namespace tandivo::sales {

// "Quotation", "Layby" or "Customer Invoice".
QString documentLabel(const SalesOrder &order);

// The A4 document: party, facts, six columns, totals as stored (converted
// into a foreign document's currency when its rate allows).
DocData documentData(const SalesOrder &order, const BusinessSettings &settings);

// The A4 page in the business's document template.
QString documentHtml(const SalesOrder &order, const BusinessSettings &settings);

// The WhatsApp and e-mail text; every line ends with "\n". Never converted.
QString summaryText(const SalesOrder &order, const BusinessSettings &settings);

// "Layby LB-7 from Demo Shop".
QString emailSubject(const SalesOrder &order, const BusinessSettings &settings);

} // namespace tandivo::sales
