#pragma once

// Uploading the rows of a spreadsheet in one request, and the service's
// summary of what it did with them.
//
//     ImportService imports(scope.api());
//     ImportReport r = co_await imports.upload({ImportKind::products, {}, rows}, m_importKey);

#include "core/json.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tandivo {

class ApiClient;
class SyncEngine;

enum class ImportKind {
    products,    // matched on SKU
    cashEntries, // cash book entries, matched on name
};

// One row as sent: column name (lower case) to its trimmed text, every
// column of the file included.
using ImportRow = QList<std::pair<QString, QString>>;

// What a module sends with its rows.
struct ImportOptions
{
    std::optional<bool> dayFirst;           // dates read as day/month
    std::optional<QString> defaultBookName; // cash entries without a book go here
    bool operator==(const ImportOptions &) const = default;
};

// One upload: the rows of a file, with the module's options.
struct ImportDraft
{
    ImportKind kind = ImportKind::products;
    ImportOptions options;
    QList<ImportRow> rows;
};

struct ImportRowError
{
    QString row;
    QString message;
};

// The service's answer to an import. Every member is optional; one of an
// unexpected kind counts as absent.
struct ImportReport
{
    double created = 0;
    std::optional<double> updated; // set when the answer has the key (0 for null)
    QList<ImportRowError> errors;
    double booksCreated = 0;
    double categoriesCreated = 0;
    QStringList ignoredColumns;
    double withoutPrice = 0;
    double withoutCost = 0;
    bool hasBatch = false; // the upload can be undone
    bool noBranch = false; // "hadBranch" exactly false

    static ImportReport fromJson(const json::bj::object &o);
};

class ImportService
{
public:
    ImportService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // POST "/products/import" or "/cash/import": the options that are set
    // ("dayFirst", "defaultBookName"), then "rows", then "clientUuid": the
    // key's, sent again with the retries of the same rows so that the
    // service files them once.
    QCoro::Task<ImportReport> upload(ImportDraft draft, ActionKey key);

    static json::bj::object body(const ImportOptions &options, const QList<ImportRow> &rows,
                                 const std::optional<QString> &clientUuid = std::nullopt);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo
