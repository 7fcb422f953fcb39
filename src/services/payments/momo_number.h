#pragma once

#include <QList>
#include <QString>

namespace tandivo::payments {

// A mobile-money network as the prompt offers it: the id sent as "channel"
// and the label shown.
struct MomoNetwork
{
    QString id;
    QString label;
};

// The networks in the order offered; the first is chosen at first.
const QList<MomoNetwork> &momoNetworks();

// Whether a typed number can take a prompt: more than eight digits, counting
// only the digits (spaces and signs are allowed and sent as typed).
bool isValidMomoNumber(const QString &number);

} // namespace tandivo::payments
