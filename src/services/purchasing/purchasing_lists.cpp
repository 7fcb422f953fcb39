#include "services/purchasing/purchasing_lists.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "data/remote/record_list.h"

#include <QCoreApplication>

#include <array>
#include <memory>

namespace tandivo::purchasing {

namespace {

namespace bj = boost::json;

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
    if (failure) {
        const QString text = readFailureText(path, failure);
        if (!arrivals->first)
            arrivals->first = text;
        if (path == u"/purchases")
            arrivals->purchases = text;
    }
    co_return out;
}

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

bj::array arrayOfAnswer(std::optional<bj::value> answer)
{
    if (!answer || !answer->is_array())
        return {};
    return std::move(answer->get_array());
}

} // namespace

QString readFailureText(const QString &path, std::exception_ptr error)
{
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

QCoro::Task<PurchasingLists> readPurchasingLists(ApiClient &api, std::function<QCoro::Task<bool>()> loadProducts)
{
    auto arrivals = std::make_shared<Arrivals>();
    // Tasks start at once: every read is under way before the first wait.
    QCoro::Task<bool> products = loadProductsOnce(std::move(loadProducts), arrivals);
    QCoro::Task<ReadOutcome> branches = readOne(&api, QStringLiteral("/branches"), arrivals);
    QCoro::Task<ReadOutcome> suppliers = readOne(&api, QStringLiteral("/suppliers"), arrivals);
    QCoro::Task<ReadOutcome> purchases = readOne(&api, QStringLiteral("/purchases"), arrivals);
    QCoro::Task<ReadOutcome> shipments = readOne(&api, QStringLiteral("/shipments"), arrivals);
    QCoro::Task<ReadOutcome> tiers = readOne(&api, QStringLiteral("/pricing-categories"), arrivals);

    PurchasingLists out;
    out.productsLoaded = co_await std::move(products);
    out.branches = recordList<Branch>((co_await std::move(branches)).answer, "branches", BadRow::skip);
    out.suppliers = recordList<Supplier>((co_await std::move(suppliers)).answer, "suppliers", BadRow::skip);
    out.purchases = arrayOfAnswer((co_await std::move(purchases)).answer);
    out.shipments = arrayOfAnswer((co_await std::move(shipments)).answer);
    out.pricingCategories = recordList<PricingCategory>((co_await std::move(tiers)).answer, "price tiers", BadRow::skip);

    if (arrivals->answered == 0)
        out.loadError = arrivals->first.value_or(QCoreApplication::translate("tandivo::purchasing", "Could not load."));
    else
        out.firstFailure = arrivals->first;
    out.purchasesError = arrivals->purchases;
    co_return out;
}

} // namespace tandivo::purchasing
