/*
 * Tells from the texts and numbers of cells whether a column holds figures, and writes its cell in
 * the totals row. isNumericCell() is a strict test of form, done character by character, while
 * readCellNumber() is loose and takes what number it can from a text. columnKind() applies the
 * strict test down a whole column. columnTotal() is given such a kind and sums the numbers the
 * cells carry, using a text only for its prefix and decimals.
 */
#include "features/reports/rules/cell_reading.h"

#include "core/format.h"

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <string>

namespace tandivo::reports {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A word character as the patterns of the rule read it: letters, digits, "_".
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

QStringView trimmedView(QStringView s)
{
    return s.trimmed();
}

// "-?\d+" from `at`: the index after the digits, or -1 when none.
qsizetype digitsFrom(QStringView s, qsizetype at)
{
    // Digits only: isPlainFigure() has already stepped over a minus.
    qsizetype i = at;
    while (i < s.size() && isAsciiDigit(s[i]))
        ++i;
    return i > at ? i : -1;
}

// "(?:\.\d+)?$" from `at`.
bool decimalsToEnd(QStringView s, qsizetype at)
{
    if (at == s.size())
        return true;
    if (s[at] != u'.')
        return false;
    // A point needs a digit after it: for "5." digitsFrom() gives -1, which is not the size 2.
    return digitsFrom(s, at + 1) == s.size();
}

// "^-?\d{1,3}(?:,\d{3})+(?:\.\d+)?$" or "^-?\d+(?:\.\d+)?$".
bool isPlainFigure(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && s[i] == u'-')
        ++i;
    const qsizetype end = digitsFrom(s, i);
    if (end < 0)
        return false;
    if (decimalsToEnd(s, end))
        return true;
    // Grouped: a first group of one to three digits, then ",ddd" at least once.
    if (end - i > 3 || end >= s.size() || s[end] != u',')
        return false;
    // For "1,234.50" the comma is at 1, the three digits after it pass, and at becomes 5, where
    // ".50" runs to the end. "12,34" fails because 2 + 4 is past its size of 5.
    qsizetype at = end;
    while (at < s.size() && s[at] == u',') {
        if (at + 4 > s.size())
            return false;
        for (qsizetype k = at + 1; k <= at + 3; ++k)
            if (!isAsciiDigit(s[k]))
                return false;
        at += 4;
    }
    return decimalsToEnd(s, at);
}

// "Total · 1 row", "Total · 12 rows".
QString rowsTotalText(int rows)
{
    return rows == 1 ? QCoreApplication::translate("CellReading", "Total \u00b7 1 row")
                     : QCoreApplication::translate("CellReading", "Total \u00b7 %1 rows").arg(rows);
}

} // namespace

bool isNumericCell(QStringView text)
{
    QStringView s = trimmedView(text);
    if (s.isEmpty())
        return false;
    if (s.endsWith(u'%'))
        s = trimmedView(s.chopped(1));
    // A lone "%" is empty once the sign is cut, and s[0] below needs a character.
    if (s.isEmpty())
        return false;
    // A unit or currency in front, once, with the spaces after it.
    qsizetype at = 0;
    // At most four letters are skipped, so "GHS 5" passes, while "Total 5" stops at the "l" and
    // fails. One sign of another sort is skipped too: "$-5" passes, but "-$5" does not, as the
    // minus must stand right before the digits.
    if (isAsciiLetter(s[0])) {
        while (at < s.size() && at < 4 && isAsciiLetter(s[at]))
            ++at;
    } else if (!isWordChar(s[0]) && !s[0].isSpace() && s[0] != u'-' && s[0] != u'.' && s[0] != u',') {
        at = 1;
    }
    if (at > 0)
        while (at < s.size() && s[at].isSpace())
            ++at;
    return isPlainFigure(s.mid(at));
}

std::optional<double> readCellNumber(QStringView text)
{
    std::string kept;
    kept.reserve(size_t(text.size()));
    for (const QChar c : text)
        if (isAsciiDigit(c) || c == u'.' || c == u'-')
            kept.push_back(char(c.unicode()));
    if (kept.empty() || kept == "-" || kept == "." || kept == "-.")
        return std::nullopt;
    size_t i = kept[0] == '-' ? 1 : 0;
    int points = 0;
    // Starts after a leading minus, so only a later one rejects the text. Grouping commas are
    // already gone: "1,234.50" is "1234.50" here.
    for (size_t k = i; k < kept.size(); ++k) {
        if (kept[k] == '-')
            return std::nullopt; // a minus inside: a date, a range
        if (kept[k] == '.' && ++points > 1)
            return std::nullopt;
    }
    // ".5" and "5." read as 0.5 and 5.
    if (kept[i] == '.')
        kept.insert(i, 1, '0');
    if (kept.back() == '.')
        kept.push_back('0');
    double value = 0;
    const auto [end, ec] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
    // The whole of the kept text has to be read, and a number beyond the range of a double gives
    // none.
    if (ec != std::errc() || end != kept.data() + kept.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ColumnKind columnKind(int column, const QString &header, const QList<ui::BlockRow> &rows)
{
    int counted = 0;
    int passing = 0;
    bool allPercent = true;
    for (const ui::BlockRow &row : rows) {
        if (column >= row.cells.size())
            continue;
        const QStringView cell = trimmedView(row.cells.at(column).text);
        if (cell.isEmpty() || cell == u"\u2014")
            continue;
        ++counted;
        if (isNumericCell(cell))
            ++passing;
        allPercent = allPercent && cell.endsWith(u'%');
    }
    // The zero test comes first and guards the division. Three figures among five cells make 0.6
    // and pass; two among five leave the column as text.
    if (counted == 0 || double(passing) / counted < 0.6)
        return ColumnKind::text;
    return header.contains(u'%') || allPercent ? ColumnKind::percent : ColumnKind::number;
}

QString columnTotal(int column, const QString &header, bool isLabel, ColumnKind kind,
                    const ui::BlockRowsView &rows)
{
    if (kind == ColumnKind::text) {
        if (!isLabel)
            return QString();
        return rowsTotalText(rows.size());
    }
    // Percentages of separate rows do not add up to a meaningful figure, so the cell stays empty.
    if (kind == ColumnKind::percent || header.contains(u'%'))
        return QString();
    double sum = 0;
    const QString *sample = nullptr;
    for (const ui::BlockRow &row : rows) {
        if (column >= row.cells.size())
            continue;
        const ui::BlockCell &cell = row.cells.at(column);
        if (!cell.number)
            continue;
        sum += *cell.number;
        if (!sample)
            sample = &cell.text;
    }
    if (!sample)
        return QString();
    // With the sample "GHS 1,234.50" the first figure is at 4, so the prefix is "GHS ", and the
    // last point is at 9 of 12 characters, which gives 2 decimals.
    qsizetype firstFigure = 0;
    while (firstFigure < sample->size() && !isAsciiDigit(sample->at(firstFigure)) &&
           sample->at(firstFigure) != u'.' && sample->at(firstFigure) != u'-')
        ++firstFigure;
    const qsizetype point = sample->lastIndexOf(u'.');
    const int decimals = point < 0 ? 0 : int(sample->size() - point - 1);
    return sample->left(firstFigure) + format::grouped(sum, decimals);
}

} // namespace tandivo::reports
