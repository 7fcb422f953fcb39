#include "services/shifts/shift_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"

namespace tandivo {

QCoro::Task<std::optional<Shift>> ShiftService::current()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/shifts/current"));
    if (!answer || answer->is_null())
        co_return std::nullopt;
    co_return Shift::fromJson(json::asObject(*answer, "the current shift"));
}

QCoro::Task<Shift> ShiftService::open(double openingFloat)
{
    json::bj::object body;
    body["openingFloat"] = openingFloat;
    const std::optional<json::bj::value> answer =
        co_await m_api.post(QStringLiteral("/shifts/open"), std::move(body));
    const json::bj::value shift = answer.value_or(nullptr);
    co_return Shift::fromJson(json::asObject(shift, "the new shift"));
}

QCoro::Task<ShiftClosing> ShiftService::close(QString shiftId, double countedCash)
{
    const QString path = apiPath(u"/shifts/%1/close", QStringList{shiftId});
    json::bj::object body;
    body["countedCash"] = countedCash;
    const std::optional<json::bj::value> answer = co_await m_api.post(path, std::move(body));
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    co_return ShiftClosing{o ? json::numberOr(*o, "variance", 0) : 0};
}

} // namespace tandivo
