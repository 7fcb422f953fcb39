/*
 * Compares and parses what was typed into the serial dialog, without touching any widget or
 * keeping state.
 */
#include "features/pos/checkout/serial_entry.h"

#include <QSet>

namespace tandivo::pos {

std::optional<QString> repeatedSerial(const QList<QStringList> &typed)
{
    QSet<QString> seen;
    for (const QStringList &line : typed) {
        for (const QString &field : line) {
            const QString serial = field.trimmed();
            if (serial.isEmpty())
                continue;
            // The folded key is used only for comparing: after "ab-1", the entry " AB-1 " is a
            // repeat and is returned as "AB-1".
            const QString key = serial.toCaseFolded();
            if (seen.contains(key))
                return serial;
            seen.insert(key);
        }
    }
    return std::nullopt;
}

std::optional<qint64> warrantyFrom(const QString &typed)
{
    bool ok = false;
    const qint64 months = typed.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return months;
}

} // namespace tandivo::pos
