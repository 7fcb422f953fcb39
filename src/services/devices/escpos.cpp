/*
 * Builds the byte sequences for a receipt and for the drawer pulse in memory; sending them is left
 * to the caller.
 */
#include "services/devices/escpos.h"

namespace tandivo::devices {

std::optional<QByteArray> receiptJob(const QString &text)
{
    QByteArray job;
    // The 9 extra bytes are the 2 of the opening command, the 3 line feeds and the 4 of the cut.
    job.reserve(text.size() + 9);
    job.append("\x1B\x40", 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF)
            return std::nullopt;
        if ((u < 0x20 && u != u'\n') || u == 0x7F)
            job.append(' ');
        else
            job.append(char(u));
    }
    job.append("\n\n\n", 3);
    // The length is passed because the command ends in a zero byte, which would otherwise be taken
    // for the end of the string.
    job.append("\x1D\x56\x42\x00", 4);
    return job;
}

QByteArray drawerPulse(int pin)
{
    const char connector = pin == 5 ? 1 : 0;
    const char pulse[] = {0x1B, 0x70, connector, 0x19, char(0xFA)};
    return QByteArray(pulse, sizeof pulse);
}

} // namespace tandivo::devices
