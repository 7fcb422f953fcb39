#pragma once

// The addresses at which other devices on the shop's network reach the
// service, for the self-service kiosk links.
//
//     const QStringList ips = co_await networkAddresses(scope.api());

#include <QCoro/QCoroTask>

#include <QStringList>

namespace tandivo {

class ApiClient;

// GET "/settings/network": the text form of each element of its "ips", in
// the order sent; empty when the list is missing. An answer that is not an
// object, or an "ips" that is not a list, fails with json::FormatError.
QCoro::Task<QStringList> networkAddresses(ApiClient &api);

} // namespace tandivo
