#include "services/purchasing/carriage.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tandivo::purchasing {

namespace {

double readBack(const char *first, const char *last)
{
    double out = 0;
    std::from_chars(first, last, out);
    return out;
}

} // namespace

double round2(double x)
{
    if (std::isnan(x) || std::fabs(x) >= 1e21)
        return x;
    // A double lies exactly halfway between two hundredths only when its
    // fraction is an odd number of eighths (.125, .375, .625, .875); every
    // other value is nearer to one of them, and to_chars rounds those by
    // the exact value it holds.
    const double eighths = std::fabs(x) * 8;
    if (eighths == std::floor(eighths) && std::fmod(eighths, 2) == 1) {
        const double away = (std::floor(std::fabs(x) * 100) + 1) / 100;
        char buf[48];
        const auto res = std::to_chars(buf, buf + sizeof buf, away, std::chars_format::fixed, 2);
        const double r = readBack(buf, res.ptr);
        return x < 0 ? -r : r;
    }
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    const double r = readBack(buf, res.ptr);
    return r == 0 ? 0.0 : r;
}

CarriageResult allocateCarriage(const QList<CarriageLine> &lines, double total)
{
    double fixedSum = 0;
    double base = 0;
    for (const CarriageLine &l : lines) {
        // A line of no goods (or of a negative quantity) takes no share.
        if (l.qty <= 0)
            continue;
        if (l.fixed)
            fixedSum += *l.fixed;
        else
            base += l.qty * l.unitCost.value_or(0);
    }
    const double effective = total > fixedSum ? total : fixedSum;
    CarriageResult out;
    out.effectiveTotal = round2(effective);
    const double pool = round2(out.effectiveTotal - fixedSum);
    out.landed.reserve(lines.size());
    for (const CarriageLine &l : lines) {
        const double cost = l.unitCost.value_or(0);
        if (l.qty <= 0) {
            out.landed.append(cost);
            continue;
        }
        double share = 0;
        if (l.fixed)
            share = *l.fixed;
        else if (pool > 0 && base > 0 && l.qty * cost > 0)
            share = l.qty * cost / base * pool;
        out.landed.append(share > 0 || std::isnan(share) ? round2(cost + share / l.qty) : cost);
    }
    return out;
}

} // namespace tandivo::purchasing
