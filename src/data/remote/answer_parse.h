#pragma once

// Decoding an answer off the interface thread once it is large enough for
// the parse to be felt: below `offThreadBytes` it is decoded on the calling
// thread (a hop to another thread costs more than parsing a small answer),
// from there on on the worker, a thread kept for it (a thread made for each
// answer cost a millisecond or more on a busy machine). An error of the
// decode (json::FormatError) reaches the caller either way.

#include "core/job_thread.h"
#include "core/json.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tandivo {

// How the response cache's copy of an answer is made: the members of these
// names removed wherever they occur, or, with none, the body's text as it came.
struct CacheCopy
{
    std::vector<std::string> redactedFields;
};

// Where answers are decoded.
struct ParsePlace
{
    std::shared_ptr<JobThread> worker;
    qsizetype offThreadBytes = 0;
};

struct ParsedAnswer
{
    std::optional<json::bj::value> value; // none for an empty body
    std::optional<QString> cacheText;     // when a copy was asked for
};

// The body, in the pieces it came in, as bodyJson decodes it, with the
// cache's copy when `copy` is given.
QCoro::Task<ParsedAnswer> parseAnswer(QByteArrayList body, QByteArray contentType,
                                      std::optional<CacheCopy> copy, ParsePlace place);
// Saved text as textJson decodes it.
QCoro::Task<std::optional<json::bj::value>> parseSavedText(QString text, ParsePlace place);
// The body, in the pieces it came in, as text, as bodyText decodes it.
QCoro::Task<QString> decodeBody(QByteArrayList body, QByteArray contentType, ParsePlace place);
// The cache's copy of a body not parsed yet (a streamed answer's).
QCoro::Task<QString> cacheTextOf(QByteArray body, QByteArray contentType, CacheCopy copy, ParsePlace place);

// Removes the members named `names` from every object in `value`, at any depth.
void removeMembers(json::bj::value &value, const std::vector<std::string> &names);

} // namespace tandivo
