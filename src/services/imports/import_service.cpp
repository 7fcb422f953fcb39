/*
 * Uploads the rows of a spreadsheet as one action and reads the summary that comes back. upload()
 * first builds a small head object to get the client UUID from the key, then the full body
 * carrying that UUID, and sends it through the sync engine. body() serves both steps, so the
 * options enter the key in the form they are sent in.
 */
#include "services/imports/import_service.h"

#include "data/remote/api_client.h"
#include "services/sync/send_action.h"

#include "core/json_convert.h"

#include <QHashFunctions>

namespace tandivo {

namespace {

// The member's text form: "" when missing.
QString memberText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

QString importPath(ImportKind kind)
{
    switch (kind) {
    case ImportKind::products:
        return QStringLiteral("/products/import");
    case ImportKind::cashEntries:
        return QStringLiteral("/cash/import");
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new kind is not handled.
    return QString();
}

} // namespace

ImportReport ImportReport::fromJson(const json::bj::object &o)
{
    ImportReport s;
    s.created = json::numberOr(o, "created", 0);
    // Keeps an absent count apart from a count of 0: without the key, updated stays unset.
    if (o.contains("updated"))
        s.updated = json::numberOr(o, "updated", 0);
    if (const json::bj::value *errors = json::member(o, "errors"); errors && errors->is_array()) {
        for (const json::bj::value &e : errors->get_array()) {
            // Elements that are no objects are skipped, so [{"row": "3", "message": "No name"}, 7]
            // gives one error.
            if (const json::bj::object *eo = e.if_object())
                s.errors.append({memberText(*eo, "row"), memberText(*eo, "message")});
        }
    }
    s.booksCreated = json::numberOr(o, "booksCreated", 0);
    s.categoriesCreated = json::numberOr(o, "categoriesCreated", 0);
    if (const json::bj::value *ignored = json::member(o, "ignoredColumns"); ignored && ignored->is_array()) {
        for (const json::bj::value &name : ignored->get_array())
            s.ignoredColumns.append(json::textForm(name));
    }
    s.withoutPrice = json::numberOr(o, "withoutPrice", 0);
    s.withoutCost = json::numberOr(o, "withoutCost", 0);
    s.hasBatch = json::member(o, "batch") != nullptr;
    const json::bj::value *hadBranch = o.if_contains("hadBranch");
    // Only a JSON false sets this; a missing member, null or 0 leaves it unset.
    s.noBranch = hadBranch && hadBranch->is_bool() && !hadBranch->get_bool();
    return s;
}

json::bj::object ImportService::body(const ImportOptions &options, const QList<ImportRow> &rows,
                                     const std::optional<QString> &clientUuid)
{
    json::bj::object body;
    if (options.dayFirst)
        body["dayFirst"] = *options.dayFirst;
    if (options.defaultBookName)
        body["defaultBookName"] = json::toJsonString(*options.defaultBookName);
    json::bj::array list;
    list.reserve(size_t(rows.size()));
    for (const ImportRow &row : rows) {
        json::bj::object o;
        // Values go as text, numbers included. If a row names a column twice, the later value
        // replaces the earlier one.
        for (const auto &[name, value] : row)
            o[json::toJsonString(name)] = json::toJsonString(value);
        list.push_back(std::move(o));
    }
    body["rows"] = std::move(list);
    if (clientUuid)
        body["clientUuid"] = json::toJsonString(*clientUuid);
    return body;
}

QCoro::Task<ImportReport> ImportService::upload(ImportDraft draft, ActionKey key)
{
    // The rows decide the key by their digest: a whole file is not kept as text twice.
    json::bj::object head = body(draft.options, {}, std::nullopt);
    // Kind and row count join the digest, so the same rows sent as products and as cash entries
    // are two actions.
    head["kind"] = int(draft.kind);
    head["rowCount"] = draft.rows.size();
    head["rowsDigest"] = json::toJsonString(QString::number(qHash(draft.rows, 0)));
    const QString uuid = key.uuidFor(head);
    ActionRequest request{.path = importPath(draft.kind), .body = body(draft.options, draft.rows, uuid)};
    const std::optional<json::bj::value> answer =
        co_await sendAction(m_engine, actions::dataImport, std::move(request), key);
    // No answer becomes a JSON null and goes through the same object check as any other.
    const json::bj::value whole = answer.value_or(nullptr);
    // An answer that does not read leaves the key pending: the retry is the same upload.
    ImportReport report = ImportReport::fromJson(json::asObject(whole, "the import summary"));
    key.done();
    co_return report;
}

} // namespace tandivo
