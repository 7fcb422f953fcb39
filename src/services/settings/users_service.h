#pragma once

// The user accounts of the business and the branches they may be tied to,
// read and saved on the service.
//
//     UsersService users(scope.api());
//     const UsersAndBranches held = co_await users.load();
//     co_await users.save(std::nullopt, draft.toJson());       // a new user

#include "data/models/app_user.h"
#include "data/models/business_records.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

struct UsersAndBranches
{
    QList<AppUser> users;
    QList<Branch> branches;
};

class UsersService
{
public:
    explicit UsersService(ApiClient &api) : m_api(&api) {}

    // GET "/users", then GET "/branches", each in the order sent.
    QCoro::Task<UsersAndBranches> load();
    // POST "/users" without an id; PUT "/users/<id>" with one. The answer is not read.
    QCoro::Task<> save(std::optional<QString> id, boost::json::object body);

private:
    ApiClient *m_api;
};

} // namespace tandivo
