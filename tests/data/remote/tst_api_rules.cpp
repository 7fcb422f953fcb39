// The client's pure rules: the friendly message of a refusal, request paths
// and queries, and how an answer's bytes become text.
#include "data/remote/api_exception.h"
#include "data/remote/api_path.h"
#include "data/remote/offline_exception.h"
#include "data/remote/response_body.h"

#include <QTest>

using namespace tandivo;

// Checks pure functions that turn a status, path, query or body into text or JSON, with no server
// or client involved. Where a slot has a partner ending in _data, Qt Test runs that partner first
// to build a table, then calls the slot once per row, and QFETCH picks the row's values by column
// name. The remaining slots run once with their values inline. Refused input is expected as an
// exception, std::invalid_argument for paths and json::FormatError for bodies. The slots share no
// state, so their order does not matter.
class TestApiRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void friendlyMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("error text") << 400 << R"({"error":"Out of stock"})"
                                    << "Out of stock";
        // A text that is present wins even when empty: the result is "", not the raw body and not
        // "Request failed (400)".
        QTest::newRow("empty error text") << 400 << R"({"error":""})"
                                          << "";
        QTest::newRow("error text wins over 401") << 401 << R"({"error":"Token revoked"})"
                                                  << "Token revoked";
        // Each field gives only the first entry of its list, so "Too short" is dropped, and
        // "email" with nothing in its list leaves no stray separator.
        QTest::newRow("field errors in order, empty list skipped")
            << 400
            << R"({"error":{"fieldErrors":{"name":["Required","Too short"],"email":[],"phone":["Invalid"]}}})"
            << "name: Required, phone: Invalid";
        QTest::newRow("field error that is not text") << 422 << R"({"error":{"fieldErrors":{"qty":[5]}}})"
                                                      << "qty: 5";
        // With no field left to show, the message falls back to the raw body rather than to an
        // empty string.
        QTest::newRow("only empty field lists") << 400 << R"({"error":{"fieldErrors":{"a":[]}}})"
                                                << R"({"error":{"fieldErrors":{"a":[]}}})";
        QTest::newRow("error object without fieldErrors") << 400 << R"({"error":{"code":"E42"}})"
                                                          << R"({"error":{"code":"E42"}})";
        QTest::newRow("401 empty") << 401 << ""
                                   << "Session expired. Please log in again.";
        QTest::newRow("403 empty") << 403 << ""
                                   << "You do not have permission to do that.";
        // For 404 the fixed sentence comes before the raw body; a 400 whose body has no usable
        // error shows that body instead.
        QTest::newRow("404 without error") << 404 << R"({"message":"x"})"
                                           << "Not found.";
        QTest::newRow("500 HTML page") << 500 << "<html><body><h1>Bad gateway</h1></body></html>"
                                       << "<html><body><h1>Bad gateway</h1></body></html>";
        QTest::newRow("body that is a list") << 400 << R"(["a"])"
                                             << R"(["a"])";
        // The number appears only when the body is empty and the status has no sentence of its
        // own.
        QTest::newRow("409 empty") << 409 << ""
                                   << "Request failed (409)";
        // Forty nested lists exceed the 32 levels Boost.JSON accepts by default, yet the "error"
        // member after them must still be found.
        const QString deep = QString(40, QLatin1Char('[')) + QString(40, QLatin1Char(']'));
        QTest::newRow("error beside a member nested 40 deep")
            << 400 << QStringLiteral(R"({"detail":%1,"error":"Too deep for some"})").arg(deep)
            << "Too deep for some";
        // A refusal's body is kept only up to its first bytes: a member read whole still counts.
        QTest::newRow("body cut after the error text") << 503 << "{\"error\":\"Rebuilding\",\"detail\":\"xxxx"
                                                       << "Rebuilding";
        QTest::newRow("body cut after field errors")
            << 400 << R"({"error":{"fieldErrors":{"name":["Required"]}},"rows":[1,2,)"
            << "name: Required";
        // The closing quote never arrived, so the partial "Rebuil" does not count as an error text
        // and the body is shown as received.
        QTest::newRow("body cut inside the error text") << 503 << "{\"error\":\"Rebuil"
                                                        << "{\"error\":\"Rebuil";
        // Only an "error" at the top level counts: "inner" sits inside "detail", so it is not
        // taken as the message.
        QTest::newRow("body cut, error only nested") << 503 << R"({"detail":{"error":"inner"},"x":[)"
                                                     << R"({"detail":{"error":"inner"},"x":[)";
    }
    void friendlyMessage()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        const ApiException e(status, body);
        QCOMPARE(e.friendlyMessage(), message);
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QCOMPARE(e.statusCode(), status);
        QCOMPARE(e.body(), body);
    }

    void offlineText()
    {
        QCOMPARE(QString::fromUtf8(OfflineException().what()), "No connection to the server.");
    }

    void pathSegments_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("path");
        // An unescaped slash would split the id into two segments and address another resource.
        QTest::newRow("slash inside an id") << "/sales-orders/pending/%1/fulfill" << QStringList{"a/b"}
                                            << "/sales-orders/pending/a%2Fb/fulfill";
        QTest::newRow("query and fragment characters")
            << "/vouchers/%1" << QStringList{"?x=1#y"} << "/vouchers/%3Fx%3D1%23y";
        QTest::newRow("percent, plus, colon, space")
            << "/c/%1" << QStringList{"50% +a:b c"} << "/c/50%25%20%2Ba%3Ab%20c";
        QTest::newRow("non-ASCII") << "/customers/%1" << QStringList{"Kwamé"} << "/customers/Kwam%C3%A9";
        // Placeholders choose by number, not by position: %2 takes "x" and %1 takes the value
        // "%2". That value's percent sign becomes %25, giving "%252", and it must not be filled in
        // again as a placeholder.
        QTest::newRow("two segments, placeholders inside values left alone")
            << "/a/%2/b/%1" << QStringList{"%2", "x"} << "/a/x/b/%252";
        QTest::newRow("unreserved kept") << "/p/%1" << QStringList{"A-z_0.9~"} << "/p/A-z_0.9~";
        QTest::newRow("more dots than a move are a name") << "/p/%1" << QStringList{"..."} << "/p/...";
    }
    void pathSegments()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, segments);
        QFETCH(QString, path);
        QCOMPARE(apiPath(pattern, segments), path);
    }

    // Paths that would not name the one record meant are refused.
    void refusedSegments_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("segments");
        // The pattern asks for a second segment and the list holds one; this must throw rather
        // than send a literal "%2".
        QTest::newRow("segment not given") << "/a/%2" << QStringList{"x"};
        // "/items/.." is "/".
        QTest::newRow("two dots move up") << "/items/%1" << QStringList{".."};
        // A "." segment vanishes when a path is normalised, so "/items/./x" would mean "/items/x".
        QTest::newRow("one dot stays") << "/items/%1/x" << QStringList{"."};
        // "/vouchers/" is the collection: a DELETE or PUT there is not on one record.
        QTest::newRow("empty id names the collection") << "/vouchers/%1" << QStringList{""};
        QTest::newRow("null id") << "/promotions/%1" << QStringList{QString()};
        // Unrefused, this would give "/sales-orders/pending//fulfill", with no record named.
        QTest::newRow("empty inside the path") << "/sales-orders/pending/%1/fulfill" << QStringList{""};
        QTest::newRow("second segment empty") << "/a/%1/b/%2" << QStringList{"x", ""};
    }
    void refusedSegments()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, segments);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, apiPath(pattern, segments));
        // Only rows whose single segment is itself at fault are also tried on pathSegment. "/a/%2"
        // with "x" is left out because "x" is a valid segment, and the two-segment row because its
        // first one is.
        if (segments.size() == 1 && pattern.contains(QLatin1String("%1")))
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, pathSegment(segments.front()));
    }

    void queries()
    {
        // Names are encoded as well as values, a space becomes %20 and not a plus, and pairs keep
        // the order given: "q" stays ahead of "branch id".
        QCOMPARE(encodeQuery({{"q", "a+b:c&d=e#f g/h"}, {"branch id", "é"}}),
                 "q=a%2Bb%3Ac%26d%3De%23f%20g%2Fh&branch%20id=%C3%A9");
        QCOMPARE(encodeQuery({}), "");
        // A query value is no path segment: empty and dots are values like any other.
        QCOMPARE(encodeQuery({{"search", ""}, {"q", "."}, {"r", ".."}}), "search=&q=.&r=..");
        // New parameters replace the old query whole, so "old=1" is gone; with none given, the
        // next check shows the path is left untouched.
        QCOMPARE(withQuery("/reports/x?old=1", {{"from", "2024-01-01T00:00:00Z"}}),
                 "/reports/x?from=2024-01-01T00%3A00%3A00Z");
        QCOMPARE(withQuery("/reports/x?old=1", {}), "/reports/x?old=1");
    }

    void bodyText_data()
    {
        // Byte columns need explicit QByteArray values, since a bare literal streamed into a row
        // becomes a QString and would not match the column's type.
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text"); // null: the body cannot be decoded
        QTest::newRow("json without charset is UTF-8")
            << QByteArray("application/json") << QByteArray("\"caf\xC3\xA9\"") << "\"café\"";
        QTest::newRow("named UTF-8, quoted")
            << QByteArray("text/plain; charset=\"UTF-8\"") << QByteArray("caf\xC3\xA9") << "café";
        // The named charset overrides the UTF-8 default for JSON: the lone byte E9 is "é" in
        // Latin-1 but malformed as UTF-8.
        QTest::newRow("named Latin-1")
            << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("\"caf\xE9\"") << "\"café\"";
        QTest::newRow("text without charset is Latin-1")
            << QByteArray("text/plain") << QByteArray("caf\xE9") << "café";
        QTest::newRow("unknown charset is Latin-1")
            << QByteArray("text/plain; charset=x-unheard-of") << QByteArray("caf\xE9") << "café";
        // The two bytes of a UTF-8 "é" come out as two characters, which shows that the encoding
        // is not guessed from the content.
        QTest::newRow("no content type is Latin-1")
            << QByteArray() << QByteArray("caf\xC3\xA9") << "caf\u00C3\u00A9";
        // E9 opens a three-byte sequence in UTF-8, but "!" cannot continue it.
        QTest::newRow("malformed UTF-8 is an error")
            << QByteArray("text/plain; charset=utf-8") << QByteArray("caf\xE9!") << QString();
        QTest::newRow("malformed UTF-8 in JSON is an error")
            << QByteArray("application/json") << QByteArray("\"caf\xE9\"") << QString();
    }
    void bodyText()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        if (text.isNull()) {
            // The namespace is spelled out because this slot has the same name and would hide the
            // free function.
            QVERIFY_THROWS_EXCEPTION(json::FormatError, tandivo::bodyText(body, contentType));
            QVERIFY_THROWS_EXCEPTION(json::FormatError, bodyJson(body, contentType));
            // The lenient variant must still give some text for the bytes the strict ones refuse.
            QVERIFY(!lenientBodyText(body, contentType).isEmpty());
            return;
        }
        QCOMPARE(tandivo::bodyText(body, contentType), text);
        // Rows whose text opens with a quote double as JSON strings. All of them hold "café",
        // which the check below relies on, so a new quoted row needs the same word.
        if (text.startsWith(QLatin1Char('"'))) {
            const std::optional<json::bj::value> v = bodyJson(body, contentType);
            QVERIFY(v && v->is_string());
            QCOMPARE(json::toQString(v->get_string()), QStringLiteral("café"));
        }
    }

    void emptyBodyIsNone()
    {
        // An empty body is no value whatever its content type, while non-empty text that does not
        // parse throws, as the last check shows.
        QVERIFY(!bodyJson(QByteArray(), "application/json"));
        QVERIFY(!bodyJson(QByteArray(), "text/plain"));
        QVERIFY(!textJson(QString()));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, bodyJson("{oops", "application/json"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestApiRules)
#include "tst_api_rules.moc"
