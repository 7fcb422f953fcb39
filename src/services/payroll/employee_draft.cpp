/*
 * Builds the JSON body an employee is saved with, taking care that a hire date survives the round
 * trip. HireDate keeps in m_held how it came by its value, and day and toJson both switch on it,
 * since it tells which of m_picked, m_read and m_received is meaningful. A new way of holding a
 * date therefore needs a case in both.
 */
#include "services/payroll/employee_draft.h"

#include "core/iso_text.h"
#include "core/json_convert.h"

namespace tandivo::payroll {

namespace bj = boost::json;

namespace {

bj::array employeeLinesJson(const QList<PayLine> &lines)
{
    bj::array out;
    out.reserve(size_t(lines.size()));
    for (const PayLine &l : lines)
        out.push_back(bj::object{{"name", json::toJsonString(l.name)}, {"amount", l.amount}});
    return out;
}

} // namespace

QStringList employmentTypes()
{
    return {QStringLiteral("Full-time"), QStringLiteral("Part-time"), QStringLiteral("Contract"),
            QStringLiteral("Casual")};
}

HireDate HireDate::fromRecord(const bj::value *v)
{
    HireDate h;
    // A missing member and a JSON null are alike: the date stays as constructed.
    if (!v || v->is_null())
        return h;
    // The raw value is kept before any reading is tried, so that toJson can return it when the
    // text does not read as a date.
    h.m_received = *v;
    h.m_read = readIsoTime(json::textForm(*v));
    h.m_held = h.m_read ? Held::read : Held::unreadable;
    return h;
}

HireDate HireDate::picked(QDate day)
{
    HireDate h;
    h.m_held = Held::picked;
    h.m_picked = day;
    return h;
}

std::optional<QDate> HireDate::day() const
{
    switch (m_held) {
    case Held::picked:
        return m_picked;
    case Held::read: {
        // A zoned value is held in UTC, as it goes back.
        const QDateTime at = toDateTime(*m_read);
        // For example, "2024-05-06T01:00:00+02:00" is 23:00 on the 5th in UTC, so the day given is
        // the 5th.
        return m_read->offsetSeconds ? at.toUTC().date() : at.date();
    }
    default:
        // An unreadable value gives no day either, yet toJson still sends it, so no day here does
        // not mean that null is sent.
        return std::nullopt;
    }
}

bj::value HireDate::toJson() const
{
    switch (m_held) {
    case Held::none:
        return nullptr;
    case Held::picked:
        // A picked day has no time of day; midnight local time stands in for it.
        return json::toJsonString(isoLocalText(QDateTime(m_picked, QTime(0, 0), Qt::LocalTime)));
    case Held::read:
        // A value that came with an offset goes back in UTC and one without goes back as local
        // time, matching the choice made in day.
        return json::toJsonString(m_read->offsetSeconds ? isoUtcText(m_read->at)
                                                        : isoLocalText(toDateTime(*m_read)));
    case Held::unreadable:
        // Leaves the switch for the return below, which sends the received value back unchanged.
        break;
    }
    return m_received;
}

bj::object employeeBody(const EmployeeDraft &d)
{
    // Members are written whatever their value, so a text or list emptied in the draft is still
    // part of the body.
    bj::object body;
    body["name"] = json::toJsonString(d.name);
    body["jobTitle"] = json::toJsonString(d.jobTitle);
    body["department"] = json::toJsonString(d.department);
    body["employmentType"] = json::toJsonString(d.employmentType);
    body["phone"] = json::toJsonString(d.phone);
    body["email"] = json::toJsonString(d.email);
    body["bankName"] = json::toJsonString(d.bankName);
    body["bankAccount"] = json::toJsonString(d.bankAccount);
    body["ssnitNumber"] = json::toJsonString(d.ssnitNumber);
    body["hireDate"] = d.hireDate.toJson();
    body["basicSalary"] = d.basicSalary;
    body["allowances"] = employeeLinesJson(d.allowances);
    body["deductions"] = employeeLinesJson(d.deductions);
    body["active"] = d.active;
    return body;
}

} // namespace tandivo::payroll
