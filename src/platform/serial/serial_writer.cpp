#include "platform/serial/serial_writer.h"

#include "platform/serial/qt_serial_writer.h"

namespace tandivo::platform {

namespace {

SerialWriter *s_override = nullptr;

} // namespace

SerialWriter &SerialWriter::current()
{
    if (s_override)
        return *s_override;
    static QtSerialWriter system;
    return system;
}

void SerialWriter::setCurrent(SerialWriter *writer)
{
    s_override = writer;
}

} // namespace tandivo::platform
