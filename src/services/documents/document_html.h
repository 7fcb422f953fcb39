#pragma once

#include "data/models/doc_records.h"

#include <QString>

namespace tandivo {
struct BusinessSettings;
}

namespace tandivo::documents {

// The document as a self-contained A4 page in the business's document
// template ("classic", "modern", "minimal", "professional", "notebook" or
// "statement"; any other value is classic). Every data text is escaped; the
// logo is written only as a checked image data address.
QString renderDocumentHtml(const BusinessSettings &settings, const DocData &data);

} // namespace tandivo::documents
