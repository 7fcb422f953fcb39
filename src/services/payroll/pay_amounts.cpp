/*
 * Reads the figures and lines of payroll records without failing on an odd element. Both list
 * readers go through payAmount, so a line's amount and the total of its list follow the same
 * number rule.
 */
#include "services/payroll/pay_amounts.h"

#include "core/json_convert.h"

namespace tandivo::payroll {

namespace bj = boost::json;

double payAmount(const bj::value *v)
{
    return json::numberOrAt(v, 0);
}

double lineTotal(const bj::value *v)
{
    if (!v || !v->is_array())
        return 0;
    double sum = 0;
    // [{"amount": 50}, 7, {"name": "x"}] sums to 50: the 7 is skipped and the missing amount
    // counts as 0.
    for (const bj::value &e : v->get_array())
        if (e.is_object())
            sum += payAmount(json::member(e.get_object(), "amount"));
    return sum;
}

QList<PayLine> payLines(const bj::value *v)
{
    QList<PayLine> out;
    if (!v || !v->is_array())
        return out;
    out.reserve(qsizetype(v->get_array().size()));
    for (const bj::value &e : v->get_array()) {
        if (!e.is_object()) {
            // A blank line keeps the positions of the list and adds 0, in step with lineTotal.
            out.append(PayLine{});
            continue;
        }
        const bj::object &o = e.get_object();
        out.append(PayLine{shownText(o, "name"), payAmount(json::member(o, "amount"))});
    }
    return out;
}

QString shownText(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

} // namespace tandivo::payroll
