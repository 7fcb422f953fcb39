#pragma once

// The service's reply to an import, as the result view shows it. Every key
// is optional; a member of an unexpected kind counts as absent.

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::data_import {

struct ImportRowError
{
    QString row;
    QString message;
};

struct ImportSummary
{
    double created = 0;
    std::optional<double> updated; // set when the reply has the key (0 for null)
    QList<ImportRowError> errors;
    double booksCreated = 0;
    double categoriesCreated = 0;
    QStringList ignoredColumns;
    double withoutPrice = 0;
    double withoutCost = 0;
    bool hasBatch = false; // the upload can be undone
    bool noBranch = false; // "hadBranch" exactly false

    static ImportSummary fromJson(const json::bj::object &o);

    // "3 imported", or "3 created · 1 updated" when the reply has "updated".
    QString headline() const;
    // "Also created ..." when books or categories were created.
    std::optional<QString> alsoCreated() const;
    // The products that came in without a price or a cost, in one line.
    std::optional<QString> missingPrices() const;
};

} // namespace tandivo::data_import
