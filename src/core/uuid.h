#pragma once

#include <QString>
#include <QUuid>

namespace tandivo {

// A random (version 4) UUID in its 36-character form, from the system's secure source.
inline QString uuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace tandivo
