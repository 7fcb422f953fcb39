#pragma once

#include "services/imports/import_service.h"

#include "core/json.h"

#include <QList>
#include <QString>

namespace tandivo::data_import {

// One column an importing module knows.
struct ImportColumn
{
    QString name; // heading in the template; matched case-insensitively
    bool required = false;
    QString example; // the template's example value (may be empty)
};

// What an importing module hands the import dialog.
struct ImportSetup
{
    QString title;
    ImportKind kind;             // what the rows are, and where they go
    QList<ImportColumn> columns; // in template order
    QString templateFileName;    // "products-template.csv"
    QString helpText;
    ImportOptions options; // the module's, sent with the rows
};

} // namespace tandivo::data_import
