#include "services/settings/users_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

#include "core/json.h"
#include "core/json_convert.h"

namespace tandivo {

namespace bj = boost::json;

namespace {

// Free coroutines: nothing of the service is touched once a call is made.
template <typename R, typename Reader = R>
QCoro::Task<QList<R>> readUsersList(ApiClient &api, QString path, std::string what)
{
    const std::optional<bj::value> answer = co_await api.get(std::move(path));
    co_return recordList<R, Reader>(answer, what, BadRow::fail);
}

// Only the id and name of a branch matter here: a branch missing its code
// still shows, instead of failing the whole tab.
struct BranchChoice
{
    static Branch fromJson(const bj::object &o)
    {
        Branch b;
        b.id = json::text(o, "id");
        b.name = json::textOr(o, "name", b.id);
        return b;
    }
};

QCoro::Task<UsersAndBranches> loadUsers(ApiClient &api)
{
    // Named, not temporaries of the co_await expressions (GCC 12 mishandles those).
    UsersAndBranches held;
    QCoro::Task<QList<AppUser>> users =
        readUsersList<AppUser>(api, QStringLiteral("/users"), std::string("the users"));
    held.users = co_await std::move(users);
    QCoro::Task<QList<Branch>> branches =
        readUsersList<Branch, BranchChoice>(api, QStringLiteral("/branches"), std::string("the branches"));
    held.branches = co_await std::move(branches);
    co_return held;
}

QCoro::Task<> saveUser(ApiClient &api, std::optional<QString> id, bj::object body)
{
    if (id) {
        const QString path = apiPath(u"/users/%1", {*id});
        co_await api.put(path, std::move(body));
    } else {
        co_await api.post(QStringLiteral("/users"), std::move(body));
    }
}

} // namespace

QCoro::Task<UsersAndBranches> UsersService::load()
{
    return loadUsers(*m_api);
}

QCoro::Task<> UsersService::save(std::optional<QString> id, bj::object body)
{
    return saveUser(*m_api, std::move(id), std::move(body));
}

} // namespace tandivo
