#include "streamed_json.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <httplib.h>

#include <iostream>

namespace tandivo::standin {

namespace {

// Large enough that the chunk headers cost nothing, small enough to stay cheap to hold.
constexpr size_t kPieceBytes = 64 * 1024;

} // namespace

std::shared_ptr<StreamProgress> StreamWatch::started(std::string path)
{
    auto progress = std::make_shared<StreamProgress>(std::move(path));
    std::lock_guard lock(m_mutex);
    m_answers.remove_if([](const std::weak_ptr<StreamProgress> &w) { return w.expired(); });
    m_answers.push_back(progress);
    return progress;
}

std::vector<std::pair<std::string, size_t>> StreamWatch::unfinished()
{
    std::vector<std::pair<std::string, size_t>> out;
    std::lock_guard lock(m_mutex);
    for (const std::weak_ptr<StreamProgress> &w : m_answers) {
        const std::shared_ptr<StreamProgress> p = w.lock();
        if (p && !p->ended)
            out.emplace_back(p->path, p->elements.load());
    }
    return out;
}

StreamedJson &StreamedJson::text(std::string_view literal)
{
    m_pieces.push_back({std::string(literal), {}, {}});
    return *this;
}

StreamedJson &StreamedJson::list(NextElement next)
{
    m_pieces.push_back({{}, std::move(next), {}});
    return *this;
}

StreamedJson &StreamedJson::later(std::function<void(std::string &out)> write)
{
    m_pieces.push_back({{}, {}, std::move(write)});
    return *this;
}

bool StreamedJson::fill(std::string &out, size_t budget)
{
    while (out.size() < budget && m_at < m_pieces.size()) {
        Piece &piece = m_pieces[m_at];
        if (piece.write) {
            // What came before leaves first: this may take a while.
            if (!out.empty())
                break;
            piece.write(out);
            piece.write = {}; // lets go of what it held
            ++m_at;
            continue;
        }
        if (!piece.next) {
            out += piece.text;
            ++m_at;
            continue;
        }
        if (!m_inList) {
            out += '[';
            m_inList = true;
            m_firstElement = true;
        }
        const size_t before = out.size();
        if (!m_firstElement)
            out += ',';
        if (piece.next(out)) {
            m_firstElement = false;
            ++m_progress->elements;
            continue;
        }
        out.resize(before);
        out += ']';
        m_inList = false;
        piece.next = [](std::string &) { return false; }; // lets go of what the list held
        ++m_at;
    }
    const bool more = m_at < m_pieces.size();
    if (!more)
        m_progress->ended = true;
    return more;
}

void sendStreamed(httplib::Response &res, std::shared_ptr<StreamedJson> answer)
{
    res.status = 200;
    res.set_chunked_content_provider(
        "application/json; charset=utf-8", [answer = std::move(answer)](size_t, httplib::DataSink &sink) {
            // Nothing may escape: the library calls this after its own error handling.
            try {
                std::string piece;
                piece.reserve(kPieceBytes + 4096);
                const bool more = answer->fill(piece, kPieceBytes);
                if (!piece.empty() && !sink.write(piece.data(), piece.size()))
                    return false;
                if (!more)
                    sink.done();
                return true;
            } catch (const std::exception &e) {
                std::cerr << "tandivo-standin: a streamed answer failed: " << e.what() << "\n";
            } catch (...) {
                std::cerr << "tandivo-standin: a streamed answer failed\n";
            }
            return false;
        });
}

StreamedJson::NextElement storedRows(std::shared_ptr<StoreReader> reader, Statement &rows)
{
    return [reader = std::move(reader), &rows](std::string &out) {
        if (!rows.step())
            return false;
        out += rows.textView(0);
        return true;
    };
}

StreamedJson::NextElement storedRowsWhere(std::shared_ptr<StoreReader> reader, Statement &rows,
                                          std::function<bool(const boost::json::object &)> keep)
{
    return [reader = std::move(reader), &rows, keep = std::move(keep)](std::string &out) {
        while (rows.step()) {
            const std::string_view text = rows.textView(0);
            if (keep(tandivo::json::asObject(tandivo::json::parse(text), "stored record"))) {
                out += text;
                return true;
            }
        }
        return false;
    };
}

StreamedJson::NextElement atMost(size_t most, StreamedJson::NextElement next)
{
    return [most, taken = size_t(0), next = std::move(next)](std::string &out) mutable {
        if (taken >= most || !next(out))
            return false;
        ++taken;
        return true;
    };
}

StreamedJson::NextElement stockRows(std::shared_ptr<StoreReader> reader, Statement &rows)
{
    return [reader = std::move(reader), &rows](std::string &out) {
        if (!rows.step())
            return false;
        // The quantity is kept in its own column; the stored text has the first one.
        boost::json::value item = tandivo::json::parse(rows.textView(0));
        tandivo::json::asObject(item, "stock item");
        item.as_object()["quantity"] = rows.real(1);
        out += tandivo::json::writeJson(item);
        return true;
    };
}

} // namespace tandivo::standin
