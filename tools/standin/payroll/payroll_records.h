#pragma once

// The payroll the stand-in keeps: employees (created and edited, never
// deleted), their attendance one record per day, the payslips of pay runs
// and the payments of payslips. A pay run works each payslip out from the
// employee's basic salary, allowances and recurring deductions with the
// monthly tax bands, rounded to cents as a payslip is.

#include "standin_store.h"

#include <boost/json/object.hpp>

#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kEmployeeKind = "employee";
inline constexpr std::string_view kPayslipKind = "payslip";
// One record per day: {"id": the day, "records": [...]}.
inline constexpr std::string_view kAttendanceDayKind = "attendance_day";
// What a pay run answered, kept under its client UUID.
inline constexpr std::string_view kPayRunKind = "payroll_run";

// The monthly tax of a monthly taxable amount, by the seven bands.
double monthlyPaye(double taxable);

// A draft payslip of `employee` for `period` ("yyyy-MM"), with its id.
boost::json::object payslipFor(const boost::json::object &employee, const std::string &period, int64_t now);

// Whether the text is a month written yyyy-MM.
bool isPeriodText(std::string_view text);

} // namespace tandivo::standin
