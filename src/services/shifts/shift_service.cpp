/*
 * Reads the current shift and its movements straight from the client, while opening, recording a
 * movement and closing go through sendAction() with an ActionKey. These three keep one order:
 * build the body, add a clientUuid drawn from the key and the figures that identify the action,
 * send, then call key.done(). A send that throws skips done(), so the key is not marked finished
 * for an action that failed.
 */
#include "services/shifts/shift_service.h"

#include "core/format.h"
#include "core/json_convert.h"
#include "core/user_error.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "services/sync/send_action.h"

#include <QCoreApplication>

namespace tandivo {

namespace {

// Fixed to two decimals so that an amount has one spelling in the key text: 50 and 50.001 both
// give "50.00".
QString amountKey(double amount)
{
    return format::fixed(amount, 2);
}

} // namespace

QCoro::Task<std::optional<Shift>> ShiftService::current()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/shifts/current"));
    // No answer and a JSON null both mean that there is no current shift, which is not an error.
    if (!answer || answer->is_null())
        co_return std::nullopt;
    co_return Shift::fromJson(json::asObject(*answer, "the current shift"));
}

QCoro::Task<QList<DrawerMovement>> ShiftService::movements(QString shiftId)
{
    const QString path = apiPath(u"/shifts/%1/movements", QStringList{shiftId});
    const std::optional<json::bj::value> answer = co_await m_api.get(path);
    QList<DrawerMovement> out;
    // Nothing to read gives an empty list.
    if (!answer || answer->is_null())
        co_return out;
    for (const json::bj::value &v : json::asArray(*answer, "the drawer movements"))
        out.push_back(DrawerMovement::fromJson(json::asObject(v, "a drawer movement")));
    co_return out;
}

QCoro::Task<Shift> ShiftService::open(ShiftOpeningDraft draft, ActionKey key)
{
    json::bj::object body;
    body["openingFloat"] = draft.openingFloat;
    // There is no shift id yet, so the word "open" stands in its place: a float of 50 gives
    // "open|50.00".
    body["clientUuid"] = key.uuidFor(QStringLiteral("open|") + amountKey(draft.openingFloat)).toStdString();
    ActionRequest request{
        .path = QStringLiteral("/shifts/open"), .body = std::move(body), .amount = draft.openingFloat};
    const std::optional<json::bj::value> answer =
        co_await sendAction(m_engine, actions::shiftOpening, std::move(request), key);
    // Called before the answer is read: the opening has been sent by now, and an answer that
    // cannot be read must not leave the key unfinished.
    key.done();
    // A missing answer becomes null and fails as not being an object, unlike in current(), because
    // the caller needs the new shift.
    const json::bj::value shift = answer.value_or(nullptr);
    co_return Shift::fromJson(json::asObject(shift, "the new shift"));
}

QCoro::Task<> ShiftService::recordMovement(MovementDraft draft, ActionKey key)
{
    // Written as a negation so that NaN is refused along with zero and negative amounts, before
    // anything is sent.
    if (!(draft.amount > 0))
        throw UserError(QCoreApplication::translate("Shift", "Enter an amount above 0."));
    const QString path = apiPath(u"/shifts/%1/movements", QStringList{draft.shiftId});
    // Used in both the body and the key text, so a pay-out and a drop of 20 on shift "7" stay
    // apart: "7|PAY_OUT|20.00" and "7|DROP|20.00".
    const QString type = movementTypeCode(draft.type);
    json::bj::object body;
    body["type"] = type.toStdString();
    body["amount"] = draft.amount;
    const QString reason = draft.reason.trimmed();
    if (!reason.isEmpty())
        body["reason"] = reason.toStdString();
    // The reason is retyped freely on a retry; it does not make another movement.
    body["clientUuid"] =
        key.uuidFor(draft.shiftId + QLatin1Char('|') + type + QLatin1Char('|') + amountKey(draft.amount))
            .toStdString();
    ActionRequest request{
        .path = path, .body = std::move(body), .subject = draft.shiftId, .amount = draft.amount};
    co_await sendAction(m_engine, actions::drawerMovement, std::move(request), key);
    key.done();
}

QCoro::Task<ShiftClosing> ShiftService::close(ClosingDraft draft, ActionKey key)
{
    const QString path = apiPath(u"/shifts/%1/close", QStringList{draft.shiftId});
    json::bj::object body;
    body["countedCash"] = draft.countedCash;
    // The count is part of the key text, so a corrected count gives a different one: "7|250.00"
    // becomes "7|251.00".
    body["clientUuid"] =
        key.uuidFor(draft.shiftId + QLatin1Char('|') + amountKey(draft.countedCash)).toStdString();
    ActionRequest request{
        .path = path, .body = std::move(body), .subject = draft.shiftId, .amount = draft.countedCash};
    const std::optional<json::bj::value> answer =
        co_await sendAction(m_engine, actions::shiftClosing, std::move(request), key);
    key.done();
    // The close has already gone through, so an answer that is missing or not an object gives a
    // variance of 0 instead of an error.
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    co_return ShiftClosing{o ? json::numberOr(*o, "variance", 0) : 0};
}

} // namespace tandivo
