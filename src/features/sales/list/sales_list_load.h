#pragma once

// The sales list's load: the documents of a search read from the service
// (as they arrive, made into records off the interface thread), and the
// tab's documents picked off that thread too: copying tens of thousands of
// documents takes longer than a frame lasts.
//
//     LoadedDocuments loaded = co_await readDocuments(api, query, QStringLiteral("INVOICE"), false);

#include "features/sales/list/sales_list_rules.h"

#include "data/models/sales_order.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {
class ApiClient;
}

namespace tandivo::sales {

// A load's documents, with those of the tab it was made for picked.
struct LoadedDocuments
{
    QList<SalesOrder> orders;
    VisibleDocuments visible;
    QString tabType;
    bool showClosed = false;
};

// Failures as SalesDocumentsService::list throws them. The client must
// outlive the call; nothing else is touched once it is made.
QCoro::Task<LoadedDocuments> readDocuments(ApiClient &api, QString query, QString tabType, bool showClosed);

} // namespace tandivo::sales
