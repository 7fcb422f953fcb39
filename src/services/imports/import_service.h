#pragma once

// Uploading the rows of a spreadsheet in one request, and the service's
// summary of what it did with them.
//
//     ImportService imports(scope.api());
//     ImportReport r = co_await imports.upload(ImportKind::products, options, rows);

#include "core/json.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tandivo {

class ApiClient;

enum class ImportKind {
    products,    // matched on SKU
    cashEntries, // cash book entries, matched on name
};

// One row as sent: column name (lower case) to its trimmed text, every
// column of the file included.
using ImportRow = QList<std::pair<QString, QString>>;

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
    explicit ImportService(ApiClient &api) : m_api(api) {}

    // POST "/products/import" or "/cash/import": every entry of `options`
    // (the module's settings) but "rows", then "rows", then "clientUuid"
    // when given: the one made when the user confirmed this upload, sent
    // again with its retries so that the service files it once.
    QCoro::Task<ImportReport> upload(ImportKind kind, json::bj::object options, QList<ImportRow> rows,
                                     std::optional<QString> clientUuid = std::nullopt);

    static json::bj::object body(const json::bj::object &options, const QList<ImportRow> &rows,
                                 const std::optional<QString> &clientUuid = std::nullopt);

private:
    ApiClient &m_api;
};

} // namespace tandivo
