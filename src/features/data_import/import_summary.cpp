#include "features/data_import/import_summary.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

#include <QCoreApplication>

#include <cmath>

namespace tandivo::data_import {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImportDialog", text);
}

// A count as people write it: whole numbers without decimals.
QString countText(double n)
{
    if (std::isfinite(n) && n == std::trunc(n) && std::abs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::fromStdString(json::formatDouble(n));
}

// The member's text form: "" when missing.
QString textOf(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

} // namespace

ImportSummary ImportSummary::fromJson(const json::bj::object &o)
{
    ImportSummary s;
    s.created = json::numberOr(o, "created", 0);
    if (o.contains("updated"))
        s.updated = json::numberOr(o, "updated", 0);
    if (const json::bj::value *errors = json::member(o, "errors"); errors && errors->is_array()) {
        for (const json::bj::value &e : errors->get_array()) {
            if (const json::bj::object *eo = e.if_object())
                s.errors.append({textOf(*eo, "row"), textOf(*eo, "message")});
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
    s.noBranch = hadBranch && hadBranch->is_bool() && !hadBranch->get_bool();
    return s;
}

QString ImportSummary::headline() const
{
    if (updated)
        return countText(created) + tr(" created · ") + countText(*updated) + tr(" updated");
    return countText(created) + tr(" imported");
}

std::optional<QString> ImportSummary::alsoCreated() const
{
    if (booksCreated <= 0 && categoriesCreated <= 0)
        return std::nullopt;
    return tr("Also created ") + countText(booksCreated) + tr(" book(s) and ") +
           countText(categoriesCreated) + tr(" categor(ies) named in the sheet.");
}

std::optional<QString> ImportSummary::missingPrices() const
{
    QStringList parts;
    if (withoutPrice > 0)
        parts.append(countText(withoutPrice) + tr(" product(s) came in with no selling price"));
    if (withoutCost > 0)
        parts.append(countText(withoutCost) + tr(" with no cost price (profit will read high)"));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace tandivo::data_import
