#pragma once

// The monthly pay-as-you-earn tax and the estimated monthly net pay of an
// employee, for the estimates shown before any pay run exists (the employee
// list and the employee form's card). Payslips are the service's work; these
// never round (amounts are rounded only where they are shown).
//
//     computePaye(1000)          -> 65.75
//     netPay(2000, 500, 100)     -> 1981 (taxable 2390, tax 309)

namespace tandivo::payroll {

// The employee's social-security rate, on the basic salary only.
inline constexpr double kSsnitEmployeeRate = 0.055;

// The monthly tax of a monthly taxable amount; a negative amount counts as 0.
double computePaye(double taxable);

// Basic + allowances − social security − tax − deductions. Recurring
// deductions do not lower the taxable amount; the result is not bounded below.
double netPay(double basic, double allowances, double deductions);

} // namespace tandivo::payroll
