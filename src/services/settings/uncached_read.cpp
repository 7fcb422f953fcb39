/*
 * Asks for the body as plain text and parses it here; one that is empty or only white space
 * becomes JSON null before the parser sees it.
 */
#include "services/settings/uncached_read.h"

#include "data/remote/api_client.h"

#include "core/json.h"

namespace tandivo {

QCoro::Task<boost::json::value> readUncached(ApiClient &api, QString path)
{
    // getText never touches the cache.
    QCoro::Task<QString> asked = api.getText(std::move(path));
    const QString text = co_await std::move(asked);
    if (text.trimmed().isEmpty())
        co_return boost::json::value(nullptr);
    co_return json::parse(text);
}

} // namespace tandivo
