#include "data/models/product_text_pool.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace tandivo::productText {

namespace {

constexpr size_t maxBytes = 40;
constexpr size_t maxTexts = 8192;

struct Hash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Pool = std::unordered_map<std::string, QString, Hash, std::equal_to<>>;

} // namespace

QString shared(std::string_view utf8)
{
    if (utf8.size() > maxBytes)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    thread_local Pool pool;
    if (const auto it = pool.find(utf8); it != pool.end())
        return it->second;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (pool.size() < maxTexts)
        pool.emplace(std::string(utf8), text);
    return text;
}

} // namespace tandivo::productText
