/*
 * Reads recipes and production runs out of JSON, one fromJson() for each record, all built on the
 * same few helpers. Most gaps are filled with a default or left unset, and the figures and screens
 * then work on those values. An id is the exception: idOf() refuses a record without one.
 */
#include "services/manufacturing/production_records.h"

#include "core/iso_time.h"
#include "core/json_convert.h"

namespace tandivo {

namespace {

// The text form of a member; "null" when it is missing or null.
QString textFormOf(const json::bj::object &o, std::string_view key)
{
    return json::textFormOrNull(o, key).value_or(QStringLiteral("null"));
}

// An id: any text form, but there must be one.
QString idOf(const json::bj::object &o)
{
    // The dereference at the end relies on failField() not returning.
    const std::optional<QString> id = json::textFormOrNull(o, "id");
    if (!id)
        json::failField("id", "present");
    return *id;
}

// The "name" of the nested record; none when the member is missing or null.
std::optional<QString> nestedName(const json::bj::object &o, std::string_view key)
{
    const json::bj::object *nested = json::objectOrNull(o, key);
    if (!nested)
        return std::nullopt;
    // A nested record that is there but has no name gives the text "null", not an unset name.
    return textFormOf(*nested, "name");
}

std::optional<QDateTime> dateOf(const json::bj::object &o)
{
    const json::bj::value *v = json::member(o, "date");
    // A date that is a number or unreadable text does not fail the record; the run just has no
    // date, and todayFigures() passes over it.
    if (!v || !v->is_string())
        return std::nullopt;
    const std::optional<IsoTime> t = readIsoTime(json::toQString(v->get_string()));
    if (!t)
        return std::nullopt;
    return toDateTime(*t);
}

} // namespace

RecipeItem RecipeItem::fromJson(const json::bj::object &o)
{
    RecipeItem i;
    i.productId = textFormOf(o, "productId");
    i.quantity = json::numberOr(o, "quantity", 0);
    // The price sits in the nested product. Without one it stays 0, and the item adds nothing to
    // estimatedMaterials().
    if (const json::bj::object *product = json::objectOrNull(o, "product"))
        i.costPrice = json::numberOr(*product, "costPrice", 0);
    return i;
}

Recipe Recipe::fromJson(const json::bj::object &o)
{
    Recipe r;
    r.id = idOf(o);
    r.productId = textFormOf(o, "productId");
    r.name = textFormOf(o, "name");
    r.productName = nestedName(o, "product");
    r.outputQty = json::numberOr(o, "outputQty", 0);
    // A recipe that does not say counts as active, so recipesFor() still offers it.
    r.active = json::flagOr(o, "active", true);
    r.items = json::listOf<RecipeItem>(o, "items");
    return r;
}

RunInput RunInput::fromJson(const json::bj::object &o)
{
    RunInput i;
    i.name = nestedName(o, "product");
    if (const json::bj::object *product = json::objectOrNull(o, "product"))
        i.unit = json::textOrNull(*product, "unit");
    i.quantity = json::numberOr(o, "quantity", 0);
    i.unitCost = json::numberOr(o, "unitCost", 0);
    return i;
}

ProductionRun ProductionRun::fromJson(const json::bj::object &o)
{
    ProductionRun r;
    r.id = idOf(o);
    r.runNo = textFormOf(o, "runNo");
    // A run without a status is therefore never counted as completed in the day's figures.
    r.status = json::textFormOrNull(o, "status").value_or(QStringLiteral("DRAFT"));
    r.date = dateOf(o);
    r.productName = nestedName(o, "product");
    r.recipeName = nestedName(o, "recipe");
    // Stricter than runNo above: a number is turned into text there, but fails the read here.
    r.batchNo = json::textOrNull(o, "batchNo");
    // Called for its check alone: the notes are not kept, yet notes of the wrong kind still fail
    // the run.
    json::requireTextOrNull(o, "notes");
    r.goodQty = json::numberOr(o, "goodQty", 0);
    r.wasteQty = json::numberOr(o, "wasteQty", 0);
    r.materialCost = json::numberOr(o, "materialCost", 0);
    r.labourCost = json::numberOr(o, "labourCost", 0);
    r.overheadCost = json::numberOr(o, "overheadCost", 0);
    r.unitCost = json::numberOr(o, "unitCost", 0);
    r.inputs = json::listOf<RunInput>(o, "inputs");
    return r;
}

} // namespace tandivo
