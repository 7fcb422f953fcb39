// Pictures sent from the back office (product photos, room types, the
// booking website's gallery): POST "/product-images/upload" takes
// {"dataUrl"}, keeps the picture and answers {"url"}, an address of its
// own where anyone may fetch it (a web page shows it without a token).
// Only PNG, JPEG, GIF and WebP pictures are kept, checked by their bytes and
// not only by what the data URL claims; larger than the cap is refused.
#include "caller_rules.h"
#include "http_json.h"
#include "json_members.h"
#include "own_address.h"
#include "routes.h"

#include <QByteArray>

#include <boost/json/parse.hpp>

#include <httplib.h>

#include <string>
#include <utility>
#include <variant>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kImageKind = "uploaded_image";
constexpr qsizetype kMaxImageBytes = 5 * 1024 * 1024;

// The media type the bytes are, "" when none of the four.
std::string pictureType(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "image/jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "image/gif";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return "";
}

struct Picture
{
    std::string type;
    QByteArray bytes;
};

// "data:<type>;base64,<data>" read, or the status and text of its refusal.
std::variant<Picture, std::pair<int, std::string>> readDataUrl(std::string_view url)
{
    const auto refused = [](int status, std::string text) {
        return std::variant<Picture, std::pair<int, std::string>>(std::pair{status, std::move(text)});
    };
    const size_t comma = url.find(',');
    if (!url.starts_with("data:") || comma == std::string_view::npos)
        return refused(400, "\"dataUrl\" must be a data URL.");
    const std::string_view head = url.substr(5, comma - 5);
    if (!head.ends_with(";base64"))
        return refused(400, "The picture must be base64 encoded.");
    const std::string_view claimed = head.substr(0, head.size() - 7);
    const std::string_view data = url.substr(comma + 1);
    // Four characters carry three bytes: too long is refused before decoding.
    if (qsizetype(data.size()) / 4 * 3 > kMaxImageBytes + 3)
        return refused(413, "The picture is too large (at most 5 MB).");
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(data.data(), qsizetype(data.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return refused(400, "The picture's base64 does not read.");
    if (decoded.decoded.size() > kMaxImageBytes)
        return refused(413, "The picture is too large (at most 5 MB).");
    const std::string type = pictureType(decoded.decoded);
    if (type.empty() || (!claimed.empty() && claimed != type))
        return refused(400, "Only PNG, JPEG, GIF or WebP pictures can be uploaded.");
    return Picture{type, std::move(decoded.decoded)};
}

} // namespace

void addImageRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/product-images/upload", [&store](const Caller &caller, const httplib::Request &req,
                                                   httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        // Read here, not by the record rules: a picture is longer than any
        // text a record keeps.
        boost::system::error_code failed;
        const bj::value body = bj::parse(req.body, failed);
        if (failed || !body.is_object()) {
            sendError(res, 400, "The upload must be an object.");
            return;
        }
        const std::optional<std::string> url = textMember(body.as_object(), "dataUrl");
        if (!url) {
            sendError(res, 400, "\"dataUrl\" is needed.");
            return;
        }
        auto read = readDataUrl(*url);
        if (auto *refusal = std::get_if<std::pair<int, std::string>>(&read)) {
            sendError(res, refusal->first, refusal->second);
            return;
        }
        const Picture &picture = std::get<Picture>(read);
        const std::string id = store.transaction([&](StandinStore &s) {
            const std::string next = std::to_string(std::stoll(s.meta("image-seq").value_or("0")) + 1);
            s.setMeta("image-seq", next);
            const std::string extension = picture.type.substr(picture.type.find('/') + 1);
            const std::string made = "img-" + next + "." + extension;
            s.putRecord(kImageKind, bj::object{{"id", made},
                                               {"type", picture.type},
                                               {"data", picture.bytes.toBase64().toStdString()}});
            return made;
        });
        sendJson(res, bj::object{{"url", ownAddress(req) + "/product-images/" + id}}, 201);
    });
    // Fetched by web pages and the till's picture loader, which carry no token.
    routes.openGet(R"(/product-images/([A-Za-z0-9.\-]+))", [&store](const httplib::Request &req,
                                                                    httplib::Response &res) {
        const std::optional<bj::object> kept =
            store.transaction([&](StandinStore &s) { return s.record(kImageKind, req.matches[1].str()); });
        if (!kept) {
            sendError(res, 404, "Not found.");
            return;
        }
        const std::string data = textMember(*kept, "data").value_or("");
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(data));
        res.set_content(bytes.constData(), size_t(bytes.size()),
                        textMember(*kept, "type").value_or("application/octet-stream"));
    });
}

} // namespace tandivo::standin
