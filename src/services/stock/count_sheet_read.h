#pragma once

// A stocktake's count sheet made straight from GET "/stocktakes/<id>": the
// answer is parsed on a thread of its own as it arrives and each line made
// into its row there, the products looked up in a catalogue snapshot
// prepared on that thread before the first chunk. Neither the answer nor a
// list of its lines is ever held whole. Outcomes as ApiClient::getStreamed;
// a malformed answer, a "lines" that is missing or not a list of objects
// fail with json::FormatError. The interface thread only passes the bytes on.
// The stocktake's "status" comes with the sheet.
//
//     CountSheet sheet = co_await readCountSheet(api, take.id, catalogue.products());

#include "services/catalog/product_list.h"
#include "services/stock/count_sheet.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace tandivo {
class ApiClient;
}

namespace tandivo::stock {

// `expectedLines`: room made for so many rows up front (a sheet read again
// has the lines it had), so they need not be joined at the end.
QCoro::Task<CountSheet> readCountSheet(ApiClient &api, QString id, catalog::ProductList products,
                                       qsizetype expectedLines = 0);

} // namespace tandivo::stock
