#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

namespace tandivo::messaging {

// Percent-encoded as a URI component: UTF-8, letters, digits and
// - _ . ! ~ * ' ( ) left as they are, everything else encoded (a space as %20).
QString uriComponent(QStringView text);

// The click-to-chat address "https://<host>/<digits>?text=<message>": the
// phone reduced to its digits, the message encoded as a URI component. An
// invalid address when the host is no plain host name.
QUrl whatsappLink(const QString &host, const QString &phone, const QString &message);

} // namespace tandivo::messaging
