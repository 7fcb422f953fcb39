#pragma once

// Serial numbers of serial-tracked lines: what the checkout asks for and what
// the cashier answers, and the rules the capture dialog checks.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::pos {

struct SerialRequest
{
    QString label;    // the line's display name
    int quantity = 1; // one serial per unit
    std::optional<qint64> warrantyMonths;
};

struct SerialResult
{
    QStringList serials; // trimmed, in field order
    std::optional<qint64> warrantyMonths;
    bool operator==(const SerialResult &) const = default;
};

// The first serial typed a second time anywhere (trimmed, any letter case),
// as typed that second time; none when every serial is different. Empty
// fields are skipped.
std::optional<QString> repeatedSerial(const QList<QStringList> &typed);

// A warranty field: whole months, or none when blank or not a whole number.
std::optional<qint64> warrantyFrom(const QString &typed);

} // namespace tandivo::pos
