#pragma once

#include <QString>

namespace tandivo {

// The stamp the build supplied: source revision, "+" and build number.
QString buildStamp();

// The stamp as shown to people: "dev" when empty, a bare revision hash cut to 7.
QString shortStamp(const QString &stamp = buildStamp());

// "build " followed by the short stamp.
QString buildLabel(const QString &stamp = buildStamp());

// The built-in cloud endpoint of the REST service.
QString cloudEndpoint();

} // namespace tandivo
