#pragma once

// The pieces both forms of the receipt share.

#include "data/models/doc_records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

namespace tandivo {
struct BusinessSettings;
}

namespace tandivo::documents::layout {

inline constexpr int kColumns = 42;

// kColumns hyphens.
QString rule();
// Left-padded by half the room left (rounded down); cut to kColumns when longer.
QString center(const QString &s);
// left, spaces, right across kColumns; when they do not fit, their join cut to
// kColumns (the end of the right part is lost).
QString row(const QString &left, const QString &right);
// The currency code, a space and "#,##0.00" in English number symbols.
QString money(const QString &currency, double x);
// Whole numbers without decimals, others in their shortest decimal form.
QString qty(double x);
// "yyyy-MM-dd HH:mm" from the value's own fields.
QString dateText(const QDateTime &d);
// The shop's head lines after its name: address, city, "Tel: " phone, e-mail,
// website, each only when not empty.
QStringList headLines(const BusinessSettings &s);
// Tax per rate of the lines with a positive rate, rates ascending. With
// tax-inclusive prices a line's tax is the part of its total that is tax.
std::map<double, double> taxByRate(const QList<ReceiptLine> &lines, bool taxInclusive);

} // namespace tandivo::documents::layout
