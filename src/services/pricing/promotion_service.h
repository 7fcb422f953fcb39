#pragma once

// The offers (promotions) the service holds: the list the offers screen
// shows, with the categories its editor chooses from (the products come from
// the catalogue), and the writes of that screen.
//
//     PromotionService promotions(scope.api());
//     QList<pricing::Promotion> offers = co_await promotions.list();
//     co_await promotions.update(id, body);

#include "data/models/product.h"
#include "services/pricing/promotion.h"

#include "core/json.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {

class ApiClient;

class PromotionService
{
public:
    explicit PromotionService(ApiClient &api) : m_api(api) {}

    // GET "/promotions": every offer, stopped ones included.
    QCoro::Task<QList<pricing::Promotion>> list();
    // GET "/promotions/active": the offers the till prices with.
    QCoro::Task<QList<json::bj::object>> active();
    // GET "/product-categories".
    QCoro::Task<QList<pricing::PromotionCategory>> categories();

    QCoro::Task<> create(json::bj::object body);
    QCoro::Task<> update(QString id, json::bj::object body);
    // DELETE: the service keeps the offer and marks it stopped.
    QCoro::Task<> stop(QString id);

private:
    ApiClient &m_api;
};

// The elements of a JSON list answer, each an object; throws
// json::FormatError when the answer is no list of objects.
QList<json::bj::object> objectList(const std::optional<json::bj::value> &answer, std::string_view what);

} // namespace tandivo
