/*
 * Loads the purchasing screen's lists side by side and sorts out what to report when some of them
 * fail. Each read runs in its own small coroutine that catches its failure, notes it in one shared
 * Arrivals and gives an empty result, so one failure does not stop the others. readPurchasingLists
 * starts them all, waits for each in turn, and only then reads Arrivals to choose between an error
 * for the whole screen and a notice beside the lists.
 */
#include "services/purchasing/purchasing_lists.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "data/remote/record_list.h"
#include "data/remote/streamed_list.h"

#include <QCoreApplication>

#include <array>
#include <memory>

namespace tandivo::purchasing {

namespace {

namespace bj = boost::json;

// Shared by all reads of one load and held by shared_ptr in each coroutine. `first` is set once
// and then kept, so it follows the order in which failures arrive, not the order of the waits.
struct Arrivals
{
    std::optional<QString> first;
    std::optional<QString> purchases;
    int answered = 0;
};

struct ReadOutcome
{
    std::optional<bj::value> answer;
};

// A failed "/purchases" is kept apart as well, so it is still known when another read failed
// before it.
void noteFailure(const QString &path, std::exception_ptr failure, Arrivals &arrivals)
{
    const QString text = readFailureText(path, failure);
    if (!arrivals.first)
        arrivals.first = text;
    if (path == u"/purchases")
        arrivals.purchases = text;
}

// The answer is none both after a failure and after an empty or null reply. Only the failure is
// noted, but neither counts as answered.
QCoro::Task<ReadOutcome> readOne(ApiClient *api, QString path, std::shared_ptr<Arrivals> arrivals)
{
    std::exception_ptr failure;
    ReadOutcome out;
    try {
        QCoro::Task<std::optional<bj::value>> getting = api->get(path);
        std::optional<bj::value> answer = co_await std::move(getting);
        if (answer && !answer->is_null()) {
            out.answer = std::move(*answer);
            ++arrivals->answered;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        noteFailure(path, failure, *arrivals);
    co_return out;
}

// A list that grows with the shop, streamed; `reading` is already under way.
template <typename R>
QCoro::Task<QList<R>> readList(QCoro::Task<QList<R>> reading, QString path, std::shared_ptr<Arrivals> arrivals)
{
    std::exception_ptr failure;
    try {
        QList<R> records = co_await std::move(reading);
        // An empty list counts as an answer too; only an exception does not.
        ++arrivals->answered;
        co_return records;
    } catch (...) {
        failure = std::current_exception();
    }
    noteFailure(path, failure, *arrivals);
    co_return QList<R>();
}

// `load` is taken by value so that whatever the function captured lives in this coroutine until
// the load ends. An empty catalogue gives true without counting as answered, while a failure gives
// false.
QCoro::Task<bool> loadProductsOnce(std::function<QCoro::Task<bool>()> load, std::shared_ptr<Arrivals> arrivals)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> loading = load();
        const bool any = co_await std::move(loading);
        if (any)
            ++arrivals->answered;
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = readFailureText(QStringLiteral("/products"), failure);
    if (!arrivals->first)
        arrivals->first = text;
    co_return false;
}

} // namespace

QString readFailureText(const QString &path, std::exception_ptr error)
{
    // Rethrowing lets the handlers sort the failure by type, and the first match wins, so the
    // specific types stand before std::exception. `error` must hold an exception, as rethrowing a
    // null pointer is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.friendlyMessage();
    } catch (const OfflineException &e) {
        return path + u": " + e.message();
    } catch (const std::exception &e) {
        return path + u": " + QString::fromUtf8(e.what());
    } catch (...) {
        return path + u": " + QCoreApplication::translate("tandivo::purchasing", "Could not load.");
    }
}

QCoro::Task<QList<Shipment>> readShipments(ApiClient &api)
{
    return readStreamedRows<Shipment>(api, QStringLiteral("/shipments"), {}, "shipment");
}

QCoro::Task<PurchasingLists> readPurchasingLists(ApiClient &api, std::function<QCoro::Task<bool>()> loadProducts)
{
    auto arrivals = std::make_shared<Arrivals>();
    // Tasks start at once: every read is under way before the first wait.
    QCoro::Task<bool> products = loadProductsOnce(std::move(loadProducts), arrivals);
    QCoro::Task<ReadOutcome> branches = readOne(&api, QStringLiteral("/branches"), arrivals);
    const QString suppliersPath = QStringLiteral("/suppliers");
    const QString purchasesPath = QStringLiteral("/purchases");
    const QString shipmentsPath = QStringLiteral("/shipments");
    QCoro::Task<QList<Supplier>> supplierRead = readStreamedRows<Supplier>(api, suppliersPath, {}, "supplier");
    QCoro::Task<QList<PurchaseRecord>> purchaseRead =
        readStreamedList<PurchaseRecord>(api, purchasesPath, {}, "purchase");
    QCoro::Task<QList<Shipment>> shipmentRead = readShipments(api);
    QCoro::Task<QList<Supplier>> suppliers = readList(std::move(supplierRead), suppliersPath, arrivals);
    QCoro::Task<QList<PurchaseRecord>> purchases = readList(std::move(purchaseRead), purchasesPath, arrivals);
    QCoro::Task<QList<Shipment>> shipments = readList(std::move(shipmentRead), shipmentsPath, arrivals);
    QCoro::Task<ReadOutcome> tiers = readOne(&api, QStringLiteral("/pricing-categories"), arrivals);

    PurchasingLists out;
    // The order of these waits does not change which failure is first, since the reads are already
    // running. Arrivals must not be read before the last wait, or late failures and answers would
    // be missed.
    out.productsLoaded = co_await std::move(products);
    out.branches = recordList<Branch>((co_await std::move(branches)).answer, "branches", BadRow::skip);
    out.suppliers = co_await std::move(suppliers);
    out.purchases = co_await std::move(purchases);
    out.shipments = co_await std::move(shipments);
    out.pricingCategories = recordList<PricingCategory>((co_await std::move(tiers)).answer, "price tiers", BadRow::skip);

    // With one read answered and five failed, the screen still opens and firstFailure carries the
    // notice. With none answered, loadError is set instead; its general text serves when nothing
    // failed but every reply was empty.
    if (arrivals->answered == 0)
        out.loadError = arrivals->first.value_or(QCoreApplication::translate("tandivo::purchasing", "Could not load."));
    else
        out.firstFailure = arrivals->first;
    out.purchasesError = arrivals->purchases;
    co_return out;
}

} // namespace tandivo::purchasing
