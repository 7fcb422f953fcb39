#pragma once

// Answers of JSON text written piece by piece as their lists are read: the
// first bytes leave at once and only one piece is held, whatever the size
// of the whole answer.
//
//     auto reader = std::make_shared<StoreReader>(store.file());
//     auto answer = std::make_shared<StreamedJson>(watch.started("/products"));
//     answer->list(storedRows(reader, reader->records("product")));
//     sendStreamed(res, answer);

#include "store_reader.h"

#include <boost/json/object.hpp>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
struct Response;
}

namespace tandivo::standin {

// How far one streamed answer has come.
struct StreamProgress
{
    explicit StreamProgress(std::string p) : path(std::move(p)) {}
    const std::string path;
    std::atomic<size_t> elements = 0; // of its lists, written so far
    std::atomic<bool> ended = false;
};

// The streamed answers still being written, for the stand-in's own control
// endpoint: a test sees that an answer's first bytes left before its lists
// were read to the end.
class StreamWatch
{
public:
    std::shared_ptr<StreamProgress> started(std::string path);
    // {"path","elements"} of every answer not yet ended, oldest first.
    std::vector<std::pair<std::string, size_t>> unfinished();

private:
    std::mutex m_mutex;
    std::list<std::weak_ptr<StreamProgress>> m_answers;
};

class StreamedJson
{
public:
    // Appends the next element's JSON text to `out` and answers true; false
    // (appending nothing) when the list has no more.
    using NextElement = std::function<bool(std::string &out)>;

    explicit StreamedJson(std::shared_ptr<StreamProgress> progress) : m_progress(std::move(progress)) {}

    StreamedJson &text(std::string_view literal);
    StreamedJson &list(NextElement next);
    // Text made only when the answer reaches it, once what comes before was sent.
    StreamedJson &later(std::function<void(std::string &out)> write);

    // Appends the answer's next bytes, about `budget` of them (an element is
    // never cut); false once its end has been appended.
    bool fill(std::string &out, size_t budget);

private:
    struct Piece
    {
        std::string text;
        NextElement next; // empty for text
        std::function<void(std::string &)> write;
    };
    std::vector<Piece> m_pieces;
    size_t m_at = 0;
    bool m_inList = false;
    bool m_firstElement = true;
    std::shared_ptr<StreamProgress> m_progress;
};

// Answers 200 with `answer`, sent in chunks as it is read. A failure after
// the headers ends the connection without the last chunk, so that a client
// never takes a cut answer for a whole one.
void sendStreamed(httplib::Response &res, std::shared_ptr<StreamedJson> answer);

// The stored JSON text of each row (column 0), unchanged.
StreamedJson::NextElement storedRows(std::shared_ptr<StoreReader> reader, Statement &rows);
// The stored rows whose record `keep` takes, written as they are stored.
StreamedJson::NextElement storedRowsWhere(std::shared_ptr<StoreReader> reader, Statement &rows,
                                          std::function<bool(const boost::json::object &)> keep);
// The first `most` elements of `next`; the rest are never read.
StreamedJson::NextElement atMost(size_t most, StreamedJson::NextElement next);
// Stock items (rows of StoreReader::stockItems) with their current quantity.
StreamedJson::NextElement stockRows(std::shared_ptr<StoreReader> reader, Statement &rows);

} // namespace tandivo::standin
