/*
 * Supplies the QtSerialPort writer as the system's own, one instance built on first use.
 */
#include "platform/serial/serial_writer.h"

#include "platform/serial/qt_serial_writer.h"

namespace tandivo::platform {

template <> SerialWriter &Swappable<SerialWriter>::system()
{
    static QtSerialWriter writer;
    return writer;
}

} // namespace tandivo::platform
