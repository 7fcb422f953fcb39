/*
 * Works out progressive monthly tax by cutting the taxable amount into band slices, and net pay
 * from that tax.
 */
#include "features/payroll/arithmetic/payroll_calc.h"

#include <array>
#include <limits>
#include <utility>

namespace tandivo::payroll {

namespace {

// Each band is the width of its slice (not a threshold) and its rate.
constexpr std::array<std::pair<double, double>, 7> kBands{{
    {490, 0},
    {110, 0.05},
    {130, 0.10},
    {3166.67, 0.175},
    {16000, 0.25},
    {30520, 0.30},
    {std::numeric_limits<double>::infinity(), 0.35},
}};

} // namespace

double computePaye(double taxable)
{
    double remaining = taxable < 0 ? 0 : taxable;
    double tax = 0;
    // For 1000 the slices are 490, 110, 130 and 270, taxed 0, 5.50, 13 and 47.25. The infinite
    // last width takes whatever is left.
    for (const auto &[width, rate] : kBands) {
        if (remaining <= 0)
            break;
        const double taken = remaining >= width ? width : remaining;
        tax += rate * taken;
        remaining -= taken;
    }
    return tax;
}

double netPay(double basic, double allowances, double deductions)
{
    const double taxable = (allowances + basic) - basic * kSsnitEmployeeRate;
    const double tax = computePaye(taxable < 0 ? 0 : taxable);
    // A negative taxable amount bears no tax but still lowers the result.
    return taxable - tax - deductions;
}

} // namespace tandivo::payroll
