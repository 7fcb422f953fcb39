// The stand-in's cash book: only the owner gets in; books keep their
// balances as entries come, change and go; a correction reverses and
// re-enters once per client UUID; a move's other side follows its edits;
// the ledger's filters on the business's days; categories in two levels,
// closed when used, and the starter set; the report and its CSV; the
// reminder's settings; history imports filed once and undone, their
// amounts read only when written plainly.
#include "standin_process.h"

#include "core/json_writer.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Builds the JSON body of an entry: cash, uncategorised, at 10:00 UTC on 5 March 2026, which is
// 05:00 on the same day in New York. Callers overwrite single fields for their case. Every test
// talks to the same running service, so each new entry needs a `uuid` that no other test has used.
bj::object entry(const std::string &bookId, const std::string &type, double amount, const std::string &uuid)
{
    return bj::object{{"bookId", bookId},   {"type", type},          {"amount", amount},
                      {"date", "2026-03-05T10:00:00.000Z"},          {"mode", "cash"},
                      {"categoryId", nullptr}, {"subCategoryId", nullptr}, {"party", nullptr},
                      {"note", nullptr},    {"reference", nullptr},  {"clientUuid", uuid}};
}

// Reads whichever numeric kind the parser chose, so 130 and 130.0 compare alike. A missing key
// throws from `at` instead of reading as 0, and so does the empty object `book` returns for an
// unlisted book.
double number(const bj::value &v, const char *key)
{
    return v.as_object().at(key).to_number<double>();
}

} // namespace

// One service is started for the whole class and Qt Test runs the slots in the order they are
// declared, so books, categories and imports pile up from slot to slot. Tests that check balances
// therefore make books of their own. Two orders matter: the report's CSV uses the book of the
// report test before it, and the import test expects to find a single batch, so it must run before
// the tests of imported amounts.
class TestStandinCash : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after `m_dir`, so it is destroyed first, while the directory it was given still
    // exists.
    std::unique_ptr<StandinProcess> m_service;
    // The two sign-ins are made once in `initTestCase`. The owner's goes with the requests made
    // through the helpers below; the cashier's is used where a refusal is expected.
    std::string m_owner;
    std::string m_cashier;
    std::string m_reportBook; // made by the first report row
    // Id of the "Petrol" sub-category. It is known only at run time, so the report's rows write
    // SUB and the test puts this in its place.
    std::string m_reportSub;

    // Sends as the owner. Requests as the cashier, and bodies that must go out as exact text, call
    // `m_service` directly.
    Answer send(const std::string &method, const std::string &path, const bj::value &body) const
    {
        return m_service->send(method, path, body, m_owner);
    }
    // A new book holding `opening`; its id.
    std::string newBook(const std::string &name, double opening) const
    {
        // A failure here ends the whole run through `qFatal`: QCOMPARE leaves a function with a
        // bare return, which one that returns an id cannot use.
        const Answer made = send("POST", "/cash/books", bj::object{{"name", name}, {"purpose", nullptr},
                                                                   {"openingBalance", opening}});
        if (made.status != 201)
            qFatal("book not made: %s", made.body.c_str());
        return std::string(made.json().at("id").as_string());
    }
    // Finds the book in the listing, so a closed or deleted book gives an empty object, which is
    // how the tests see that it is gone.
    bj::object book(const std::string &id) const
    {
        // Kept in a named value because the loop walks an array inside it; looping over the
        // temporary answer directly would leave the array dangling.
        const bj::value books = m_service->get("/cash/books", m_owner).json();
        for (const bj::value &b : books.as_array())
            if (b.at("id").as_string() == id)
                return b.as_object();
        return {};
    }
    // Takes the query without its question mark and returns the rows in the order the service gave
    // them. It expects an array, so queries that should be refused are sent with `get` and judged
    // by status.
    bj::array ledger(const std::string &query) const
    {
        return m_service->get("/cash/entries?" + query, m_owner).json().as_array();
    }
    std::string post(const bj::object &body) const
    {
        // Only 201 will do: an answer of 200, as a repeated correction gets, would end the run as
        // well. A test that posts through here must bring a fresh UUID.
        const Answer a = send("POST", "/cash/entries", body);
        if (a.status != 201)
            qFatal("entry not taken: %s", a.body.c_str());
        return std::string(a.json().at("id").as_string());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The business's days are those of the zone the service runs in: one
        // behind UTC, with summer time.
        qputenv("TZ", "America/New_York");
        // Started only after TZ is set, since a process takes its environment when it starts and a
        // later change here would not reach it.
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_owner = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
    }
    // The stop is a check of its own: a run whose tests have all passed still fails if the service
    // does not end with 0.
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void onlyTheOwnerGetsIn_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("books") << "GET" << "/cash/books";
        QTest::newRow("entries") << "GET" << "/cash/entries";
        QTest::newRow("categories") << "GET" << "/cash/categories";
        QTest::newRow("reminder") << "GET" << "/cash/reminder";
        QTest::newRow("new book") << "POST" << "/cash/books";
        QTest::newRow("book change") << "PUT" << "/cash/books/book-petty";
        QTest::newRow("book closed") << "DELETE" << "/cash/books/book-petty";
        QTest::newRow("new entry") << "POST" << "/cash/entries";
        // No entry has the id x. The cashier must still get 403 and not 404, so the right to enter
        // is decided before the entry is looked up.
        QTest::newRow("entry change") << "PUT" << "/cash/entries/x";
        QTest::newRow("correction") << "POST" << "/cash/entries/x/correct";
        QTest::newRow("entry deleted") << "DELETE" << "/cash/entries/x";
        QTest::newRow("new category") << "POST" << "/cash/categories";
        QTest::newRow("starter set") << "POST" << "/cash/categories/seed";
    }
    void onlyTheOwnerGetsIn()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        // One full entry serves as the body for all the writing routes, including those for books
        // and categories, because the refusal must not depend on what was sent.
        const bj::object body = entry("book-petty", "IN", 5, "uuid-cashier-" + path.toStdString());
        const Answer a = method == u"GET" ? m_service->get(path.toStdString(), m_cashier)
                                          : m_service->send(method.toStdString(), path.toStdString(), body, m_cashier);
        QCOMPARE(a.status, 403);
        // The owner only reads the path, even on the POST, PUT and DELETE rows, so "book-petty" is
        // not closed with the owner's rights; a later test still asks for it. Any status but 403
        // passes, since some of these paths name nothing.
        QCOMPARE(m_service->get(path.toStdString(), m_owner).status == 403, false);
    }

    void booksKeepTheirBalances()
    {
        const std::string id = newBook("Float", 100);
        post(entry(id, "IN", 50, "uuid-b1"));
        post(entry(id, "OUT", 20, "uuid-b2"));
        bj::object b = book(id);
        // 100 to open, plus 50 in, less 20 out. The opening balance counts in the balance but in
        // neither total.
        QCOMPARE(number(b, "balance"), 130.0);
        QCOMPARE(number(b, "totalIn"), 50.0);
        QCOMPARE(number(b, "totalOut"), 20.0);
        QCOMPARE(b.at("currency"), bj::value("GHS"));
        // Lowering the opening balance to 10 moves the balance with it: 10 + 50 - 20 = 40. The
        // entries already made keep counting.
        QCOMPARE(send("PUT", "/cash/books/" + id, bj::object{{"name", " Till "}, {"openingBalance", 10}}).status, 200);
        QCOMPARE(number(book(id), "balance"), 40.0);
        // A name of blanks only is refused as bad input, while a book that does not exist is 404.
        QCOMPARE(send("POST", "/cash/books", bj::object{{"name", "  "}}).status, 400);
        QCOMPARE(send("PUT", "/cash/books/book-none", bj::object{{"name", "x"}}).status, 404);
        // A book with entries is closed and kept; an empty one is deleted.
        const Answer closed = m_service->del("/cash/books/" + id, m_owner);
        QCOMPARE(closed.status, 200);
        // Compared as text, so the order of the keys counts, and so does the count being an
        // integer: Boost.JSON would write a double in exponent form.
        QCOMPARE(bj::serialize(closed.json()), std::string(R"({"archived":true,"entries":2})"));
        QVERIFY(book(id).empty());
        const std::string empty = newBook("Empty", 0);
        QCOMPARE(bj::serialize(m_service->del("/cash/books/" + empty, m_owner).json()),
                 std::string(R"({"archived":false,"entries":0})"));
        // The empty book is really gone, so deleting it a second time finds nothing.
        QCOMPARE(m_service->del("/cash/books/" + empty, m_owner).status, 404);
    }

    // Corrected once, whatever the retries: the expense stays, marked; an
    // equal entry the other way and the new one are added.
    void aCorrectionReversesOnce()
    {
        const std::string id = newBook("Shop", 1000);
        const std::string expense = post(entry(id, "OUT", 500, "uuid-c1"));
        bj::object correction = entry(id, "OUT", 50, "uuid-c2");
        correction["reason"] = " paid 50 ";
        const std::string path = "/cash/entries/" + expense + "/correct";
        QCOMPARE(send("POST", path, correction).status, 201);
        // The same body with the same UUID: 200 in place of 201 says that it was already done, and
        // the row count below shows that nothing more was added.
        QCOMPARE(send("POST", path, correction).status, 200); // the lost answer's retry
        // 1000 - 500 for the expense, + 500 for its reversal, - 50 for the entry put in its place.
        // A second reversal or a second new entry would show here.
        QCOMPARE(number(book(id), "balance"), 950.0);
        const bj::array rows = ledger("bookId=" + id);
        // The expense, its reversal and the new entry. The wrong expense is neither removed nor
        // overwritten.
        QCOMPARE(rows.size(), size_t(3));
        int reversals = 0;
        for (const bj::value &r : rows) {
            if (r.at("id").as_string() == expense)
                QVERIFY(!r.at("correctedAt").is_null());
            // `at` throws on a missing key, so each row must carry `reversesId`, null when it
            // reverses nothing.
            if (!r.at("reversesId").is_null()) {
                ++reversals;
                QCOMPARE(r.at("type"), bj::value("IN"));
                QCOMPARE(number(r, "amount"), 500.0);
            }
        }
        QCOMPARE(reversals, 1);
        // The corrected entry keeps its amount; a note may still change.
        bj::object edit = entry(id, "OUT", 60, "uuid-c7");
        // The edit would change 500 to 60 on an entry whose reversal is fixed at 500, and the two
        // would no longer cancel out.
        QCOMPARE(send("PUT", "/cash/entries/" + expense, edit).status, 409);
        edit["amount"] = 500;
        // Same UUID as the edit just refused. A refusal does not use the UUID up, so the edit is
        // accepted once its amount is back at 500, and the balance stays as it was.
        QCOMPARE(send("PUT", "/cash/entries/" + expense, edit).status, 200);
        QCOMPARE(number(book(id), "balance"), 950.0);
        // Letters, not bytes: a reason of 160 two-byte letters is within 300.
        std::string longReason;
        // 160 letters of two bytes make 320 bytes, which a limit counted in bytes would turn away.
        for (int i = 0; i < 160; ++i)
            longReason += "\xc9\x9b";
        bj::object accented = entry(id, "OUT", 4, "uuid-c8");
        accented["reason"] = longReason;
        const std::string small = post(entry(id, "OUT", 5, "uuid-c9"));
        QCOMPARE(send("POST", "/cash/entries/" + small + "/correct", accented).status, 201);
        // A fresh UUID, so this is a second correction of the same expense and not a retry, which
        // would have been answered 200.
        correction["clientUuid"] = "uuid-c3";
        QCOMPARE(send("POST", path, correction).status, 409); // already corrected
        // Two letters are too short for a reason. The expense is a new one, so the refusal does
        // not come from an earlier correction.
        correction["reason"] = "ab";
        const std::string other = post(entry(id, "OUT", 5, "uuid-c4"));
        QCOMPARE(send("POST", "/cash/entries/" + other + "/correct", correction).status, 400);
        // An entry of money in cannot be corrected this way. The reason and the UUID are made good
        // first, so that the 409 is about the entry itself.
        const std::string income = post(entry(id, "IN", 5, "uuid-c5"));
        correction["reason"] = "wrong";
        correction["clientUuid"] = "uuid-c6";
        QCOMPARE(send("POST", "/cash/entries/" + income + "/correct", correction).status, 409);
    }

    // An edit applies once per client UUID; a move's other side follows it.
    void editsApplyOnceAndMovesFollow()
    {
        const std::string from = newBook("From", 100);
        const std::string to = newBook("To", 0);
        // A move is one entry with two books: `bookId` is where the money leaves, `transferBookId`
        // where it arrives. The service adds the arriving row itself.
        bj::object move = entry(from, "TRANSFER", 40, "uuid-m1");
        move["transferBookId"] = to;
        const std::string id = post(move);
        QCOMPARE(number(book(to), "balance"), 40.0);
        move["amount"] = 60;
        move["clientUuid"] = "uuid-m2";
        // Sent twice with one UUID, and both are answered 200.
        QCOMPARE(send("PUT", "/cash/entries/" + id, move).status, 200);
        QCOMPARE(send("PUT", "/cash/entries/" + id, move).status, 200);
        // The edit replaces the 40 with 60 and does not add to it: 100 - 60 = 40 here and 60 in
        // the other book.
        QCOMPARE(number(book(from), "balance"), 40.0);
        QCOMPARE(number(book(to), "balance"), 60.0);
        const bj::array arrived = ledger("bookId=" + to);
        // The arriving row was changed in place; a reversal or a second arrival would make more
        // than one row.
        QCOMPARE(arrived.size(), size_t(1));
        // The arriving side is changed from where the money left, and an entry stays in its book.
        move["clientUuid"] = "uuid-m2b";
        QCOMPARE(send("PUT", "/cash/entries/" + std::string(arrived[0].at("id").as_string()), move).status, 409);
        // The two books are swapped, sent to the leaving side with a UUID not used before. It is
        // refused with 422, because it would put the entry in another book.
        move["bookId"] = to;
        move["transferBookId"] = from;
        move["clientUuid"] = "uuid-m3";
        QCOMPARE(send("PUT", "/cash/entries/" + id, move).status, 422);
        // Deleted once; the other side goes with it.
        const bj::object remove{{"clientUuid", "uuid-m4"}};
        QCOMPARE(send("DELETE", "/cash/entries/" + id, remove).status, 200);
        QCOMPARE(send("DELETE", "/cash/entries/" + id, remove).status, 200);
        QCOMPARE(send("DELETE", "/cash/entries/" + id, bj::object{{"clientUuid", "uuid-m5"}}).status, 404);
        // Both books are back at their opening balances, so the arriving row went too and no
        // reversal was left behind.
        QCOMPARE(number(book(from), "balance"), 100.0);
        QCOMPARE(number(book(to), "balance"), 0.0);
    }

    void theLedgerFilters()
    {
        // The three entries are posted out of date order: 27 February, 31 March, then 5 March.
        // That tells the order of recording apart from the order of dates.
        const std::string id = newBook("Filtered", 0);
        bj::object early = entry(id, "IN", 1, "uuid-f1");
        early["date"] = "2026-02-27T10:00:00.000Z";
        post(early);
        bj::object late = entry(id, "IN", 2, "uuid-f2");
        late["date"] = "2026-03-31T10:00:00.000Z";
        post(late);
        post(entry(id, "IN", 3, "uuid-f3"));
        QCOMPARE(ledger("bookId=" + id).size(), size_t(3));
        // The entry of 5 March comes first although 31 March is the later date.
        QCOMPARE(number(ledger("bookId=" + id)[0], "amount"), 3.0); // the last recorded first
        // Both ends of the range are included: 10:00 UTC on 31 March is 06:00 that day in New York
        // and is found, while 27 February is left out.
        QCOMPARE(ledger("bookId=" + id + "&from=2026-03-01&to=2026-03-31").size(), size_t(2));
        QCOMPARE(ledger("bookId=" + id + "&take=1").size(), size_t(1));
        // A limit that is not a number is refused, not ignored.
        QCOMPARE(m_service->get("/cash/entries?take=many", m_owner).status, 400);
    }

    // The client asks for its own calendar days: late in the evening in New
    // York it is already the next day in UTC, and the entry stays on the day
    // it was made, in winter and in summer time.
    void theLedgerDaysAreLocal_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("found");
        // Converts the literals to the QString columns, so the rows below stay readable. An empty
        // `from` or `to` leaves that end of the range open.
        const auto row = [](const char *name, const char *date, const char *from, const char *to, bool found) {
            QTest::newRow(name) << QString::fromLatin1(date) << QString::fromLatin1(from) << QString::fromLatin1(to)
                                << found;
        };
        // 23:30 on 5 March in New York (UTC-5).
        row("evening, its day", "2026-03-06T04:30:00.000Z", "2026-03-05", "2026-03-05", true);
        row("evening, the next day", "2026-03-06T04:30:00.000Z", "2026-03-06", "", false);
        row("evening, up to its day", "2026-03-06T04:30:00.000Z", "", "2026-03-05", true);
        // 00:30 on 6 March.
        row("just after midnight, its day", "2026-03-06T05:30:00.000Z", "2026-03-06", "2026-03-06", true);
        row("just after midnight, the day before", "2026-03-06T05:30:00.000Z", "", "2026-03-05", false);
        // 23:30 on 30 June (UTC-4).
        row("summer evening, its day", "2026-07-01T03:30:00.000Z", "2026-06-30", "2026-06-30", true);
        row("summer evening, the next day", "2026-07-01T03:30:00.000Z", "2026-07-01", "", false);
        // An imported entry's bare day is that day.
        row("a bare day", "2026-03-05", "2026-03-05", "2026-03-05", true);
    }
    void theLedgerDaysAreLocal()
    {
        QFETCH(QString, date);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, found);
        // The slot runs once per row, so the counter gives each row a book and a UUID of its own.
        // No row can then find an entry posted by another.
        static int made = 0;
        const std::string n = std::to_string(++made);
        const std::string id = newBook("Days " + n, 0);
        bj::object e = entry(id, "IN", 7, "uuid-day-" + n);
        e["date"] = date.toStdString();
        post(e);
        std::string query = "bookId=" + id;
        // An open end is left out of the query altogether, not sent as an empty value.
        if (!from.isEmpty())
            query += "&from=" + from.toStdString();
        if (!to.isEmpty())
            query += "&to=" + to.toStdString();
        QCOMPARE(ledger(query).size(), size_t(found ? 1 : 0));
    }

    // One book's period: moves are in no figure but the closing balance.
    void theReportSumsAPeriod_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("expected");
        // The closing balance is 100 to open + 500 - 120 - 30 - 50 moved out = 400. The move is
        // missing from `entries`, `net` and `byMode`, and the 10 of March falls after the period.
        QTest::newRow("the period")
            << "&from=2026-01-01&to=2026-02-28"
            << R"({"entries":3,"totalIn":500.0,"totalOut":150.0,"net":350.0,"closing":400.0,)"
               R"("byCategory":[{"name":"Takings","in":500.0,"out":0.0,"subs":{}},)"
               R"({"name":"Travel out","in":0.0,"out":120.0,"subs":{"Petrol":120.0}},)"
               R"({"name":"Uncategorised","in":0.0,"out":30.0,"subs":{}}],)"
               R"("byMonth":[{"month":"2026-01","in":500.0,"out":120.0,"net":380.0},)"
               R"({"month":"2026-02","in":0.0,"out":30.0,"net":-30.0}],)"
               R"("byMode":[{"mode":"cash","in":500.0,"out":0.0},{"mode":"mobile_money","in":0.0,"out":120.0},)"
               R"({"mode":"card","in":0.0,"out":30.0}]})";
        // The filter on type narrows the sums but not the closing balance, which stays at 400 as
        // in the row above.
        QTest::newRow("money out")
            << "&from=2026-01-01&to=2026-02-28&type=OUT"
            << R"({"entries":2,"totalIn":0.0,"totalOut":150.0,"net":-150.0,"closing":400.0,)"
               R"("byCategory":[{"name":"Travel out","in":0.0,"out":120.0,"subs":{"Petrol":120.0}},)"
               R"({"name":"Uncategorised","in":0.0,"out":30.0,"subs":{}}],)"
               R"("byMonth":[{"month":"2026-01","in":0.0,"out":120.0,"net":-120.0},)"
               R"({"month":"2026-02","in":0.0,"out":30.0,"net":-30.0}],)"
               R"("byMode":[{"mode":"mobile_money","in":0.0,"out":120.0},{"mode":"card","in":0.0,"out":30.0}]})";
        // Without dates the closing balance runs to the last entry, 400 + 10 of March = 410,
        // though only one entry passes the filter.
        QTest::newRow("a sub-category, all time")
            << "&subCategoryId=SUB"
            << R"({"entries":1,"totalIn":0.0,"totalOut":120.0,"net":-120.0,"closing":410.0,)"
               R"("byCategory":[{"name":"Travel out","in":0.0,"out":120.0,"subs":{"Petrol":120.0}}],)"
               R"("byMonth":[{"month":"2026-01","in":0.0,"out":120.0,"net":-120.0}],)"
               R"("byMode":[{"mode":"mobile_money","in":0.0,"out":120.0}]})";
        // A period before the first entry closes at the opening balance, and the lists are empty
        // arrays, not left out.
        QTest::newRow("nothing in it") << "&from=2025-01-01&to=2025-01-31"
                                       << R"({"entries":0,"totalIn":0.0,"totalOut":0.0,"net":0.0,"closing":100.0,)"
                                          R"("byCategory":[],"byMonth":[],"byMode":[]})";
    }
    void theReportSumsAPeriod()
    {
        QFETCH(QString, filters);
        QFETCH(QString, expected);
        // The first row to run makes the book, the categories and the entries, and the later rows
        // reuse them. Making them again would post the same UUIDs a second time.
        if (m_reportBook.empty()) {
            m_reportBook = newBook("Reported", 100);
            const std::string other = newBook("Elsewhere", 0);
            // Makes a category and returns its id. An empty `parent` leaves `parentId` out, which
            // makes a top-level category.
            const auto category = [&](const char *name, const char *kind, const std::string &parent) {
                bj::object c{{"name", name}, {"kind", kind}};
                if (!parent.empty())
                    c["parentId"] = parent;
                return std::string(send("POST", "/cash/categories", c).json().at("id").as_string());
            };
            const std::string takings = category("Takings", "IN", "");
            const std::string travel = category("Travel out", "OUT", "");
            m_reportSub = category("Petrol", "OUT", travel);
            // Posts one entry to the reported book. An empty category or sub-category goes as JSON
            // null, and only a TRANSFER names the other book.
            const auto add = [&](const char *type, double amount, const char *date, const char *mode,
                                 const std::string &cat, const std::string &sub, const char *uuid) {
                bj::object e = entry(m_reportBook, type, amount, uuid);
                e["date"] = date;
                e["mode"] = mode;
                e["categoryId"] = cat.empty() ? bj::value(nullptr) : bj::value(cat);
                e["subCategoryId"] = sub.empty() ? bj::value(nullptr) : bj::value(sub);
                // Compared through a string view, since comparing two char pointers would compare
                // addresses and not text.
                if (std::string_view(type) == "TRANSFER")
                    e["transferBookId"] = other;
                post(e);
            };
            // All at noon UTC, which is 07:00 on the same day in New York at this time of year, so
            // no entry slips into another day or month.
            add("IN", 500, "2026-01-10T12:00:00.000Z", "cash", takings, "", "uuid-r1");
            add("OUT", 120, "2026-01-20T12:00:00.000Z", "mobile_money", travel, m_reportSub, "uuid-r2");
            add("OUT", 30, "2026-02-03T12:00:00.000Z", "card", "", "", "uuid-r3");
            add("TRANSFER", 50, "2026-02-05T12:00:00.000Z", "cash", "", "", "uuid-r4");
            add("IN", 10, "2026-03-01T12:00:00.000Z", "cash", "", "", "uuid-r5");
            // The book the money moved to: no income of its own.
            const bj::value there = m_service->get("/cash/reports?bookId=" + other, m_owner).json();
            // The move raises the closing balance of the receiving book to 50 and yet counts as no
            // entry in its report.
            QCOMPARE(number(there, "entries"), 0.0);
            QCOMPARE(there.at("closing").to_number<double>(), 50.0);
        }
        // The match is case-sensitive, so only the capital SUB is replaced and the parameter name
        // `subCategoryId` is left alone.
        filters.replace(QStringLiteral("SUB"), QString::fromStdString(m_reportSub));
        const Answer a = m_service->get("/cash/reports?bookId=" + m_reportBook + filters.toStdString(), m_owner);
        QCOMPARE(a.status, 200);
        // The whole report is compared as text, so the order of keys and list items is part of the
        // check. The service's own JSON writer is used because the expected texts have numbers in
        // its form, such as 500.0.
        QCOMPARE(QString::fromStdString(tandivo::json::writeJson(a.json())), expected);
    }

    void theReportsCsvAndRefusals()
    {
        QVERIFY(!m_reportBook.empty()); // after theReportSumsAPeriod
        const Answer csv =
            m_service->get("/cash/reports.csv?bookId=" + m_reportBook + "&from=2026-01-01&to=2026-02-28", m_owner);
        QCOMPARE(csv.status, 200);
        // The same entries as in the period's report: the move of 5 February and the income of
        // March are missing. Lines end in CR LF, the date is the bare day, and an uncategorised
        // entry has empty cells instead of the report's "Uncategorised".
        QCOMPARE(QString::fromStdString(csv.body),
                 QStringLiteral("date,book,type,category,subcategory,mode,party,reference,note,amount\r\n"
                                "2026-01-10,Reported,IN,Takings,,cash,,,,500.0\r\n"
                                "2026-01-20,Reported,OUT,Travel out,Petrol,mobile_money,,,,120.0\r\n"
                                "2026-02-03,Reported,OUT,,,card,,,,30.0\r\n"));
        // BOTH is a kind that a category may have, but it is no type to filter a report by.
        QCOMPARE(m_service->get("/cash/reports?type=BOTH", m_owner).status, 400);
        // Dates are taken year first; a day written with slashes is refused, though an import
        // accepts that form.
        QCOMPARE(m_service->get("/cash/reports?from=1/3/2026", m_owner).status, 400);
        QCOMPARE(m_service->get("/cash/reports", m_cashier).status, 403);
        QCOMPARE(m_service->get("/cash/reports.csv", m_cashier).status, 403);
    }

    void theReminderIsKeptWhole_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        // The keys stand in the order the service gives them back, because the test compares the
        // stored settings with this text.
        const char *good = R"({"enabled":false,"hour":7,"minute":45,"skipIfEntered":true,"viaEmail":true,)"
                           R"("utcOffsetMinutes":-300})";
        QTest::newRow("whole") << QString::fromLatin1(good) << 200;
        QTest::newRow("hour 24") << QStringLiteral(R"({"enabled":true,"hour":24,"minute":0,"skipIfEntered":true,)"
                                                   R"("viaEmail":false,"utcOffsetMinutes":0})")
                                 << 400;
        // A number sent as text is refused, not converted.
        QTest::newRow("minute as text") << QStringLiteral(R"({"enabled":true,"hour":7,"minute":"5",)"
                                                          R"("skipIfEntered":true,"viaEmail":false,"utcOffsetMinutes":0})")
                                        << 400;
        // A missing field is refused rather than filled with a default or kept from before, so the
        // settings are replaced as a whole or not at all.
        QTest::newRow("no e-mail flag")
            << QStringLiteral(R"({"enabled":true,"hour":7,"minute":5,"skipIfEntered":true,"utcOffsetMinutes":0})")
            << 400;
        QTest::newRow("no offset")
            << QStringLiteral(R"({"enabled":true,"hour":7,"minute":5,"skipIfEntered":true,"viaEmail":false})") << 400;
    }
    void theReminderIsKeptWhole()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        // What is stored now depends on the rows that ran earlier, so it is read each time and not
        // assumed.
        const std::string before = m_service->get("/cash/reminder", m_owner).body;
        const Answer a = m_service->sendText("PUT", "/cash/reminder", body.toStdString(), m_owner);
        QCOMPARE(a.status, status);
        // Both sides of the comparison go through the same writer, so that a refused body is
        // judged by the stored values and not by how the answer was spelled.
        const std::string after = tandivo::json::writeJson(m_service->get("/cash/reminder", m_owner).json());
        if (status == 200)
            QCOMPARE(QString::fromStdString(after), body);
        else
            QCOMPARE(after, tandivo::json::writeJson(tandivo::json::parse(std::string_view(before))));
        // The cashier gets 403 on the faulty bodies too: the right to change the settings is
        // checked before the body.
        QCOMPARE(m_service->sendText("PUT", "/cash/reminder", body.toStdString(), m_cashier).status, 403);
    }

    // Filed once per client UUID, listed, and undone as a whole.
    void anImportIsFiledOnceAndUndone()
    {
        // Amounts go as text, as they would stand in a file. The book and categories are given by
        // name, not by id.
        const auto row = [](const char *date, const char *type, const char *amount) {
            return bj::object{{"date", date}, {"type", type}, {"amount", amount}, {"book", "Imported"},
                              {"category", "Transport"}, {"subcategory", "Fuel"}};
        };
        // With `dayFirst`, 03/04/2026 is 3 April and not 4 March; the other row is written year
        // first and stays 1 April. The dates checked below depend on both.
        const bj::object upload{{"dayFirst", true},
                                {"rows", bj::array{row("03/04/2026", "OUT", "20"), row("2026-04-01", "IN", "100")}},
                                {"clientUuid", "uuid-import-1"}};
        const Answer first = send("POST", "/cash/import", upload);
        QCOMPARE(first.status, 200);
        const Answer again = send("POST", "/cash/import", upload); // the lost answer's retry
        // The retry gets the first answer word for word, including its batch id.
        QCOMPARE(again.body, first.body);
        const bj::array listed = m_service->get("/cash/imports", m_owner).json().as_array();
        QCOMPARE(listed.size(), size_t(1));
        const bj::object &latest = listed[0].as_object();
        QCOMPARE(latest.at("batch"), first.json().at("batch"));
        QCOMPARE(number(latest, "entries"), 2.0);
        // The earliest and the latest day of the batch, although the later one was uploaded first.
        QCOMPARE(latest.at("from"), bj::value("2026-04-01"));
        QCOMPARE(latest.at("to"), bj::value("2026-04-03"));
        // The upload named a book that did not exist, and the import made it. Its id is not taken
        // from the answer but looked up by name.
        std::string bookId;
        const bj::value books = m_service->get("/cash/books", m_owner).json();
        for (const bj::value &b : books.as_array())
            if (b.at("name") == bj::value("Imported"))
                bookId = std::string(b.at("id").as_string());
        // 100 in less 20 out, in a book that opened with nothing.
        QCOMPARE(number(book(bookId), "balance"), 80.0);
        // An imported entry reads as one typed in: its category and sub-category by name.
        const bj::array rows = ledger("bookId=" + bookId + "&from=2026-04-03&to=2026-04-03");
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].at("category").at("name"), bj::value("Transport"));
        QCOMPARE(rows[0].at("subCategory").at("name"), bj::value("Fuel"));

        const std::string undo = "/cash/imports/" + std::string(latest.at("batch").as_string());
        const bj::object undoOnce{{"clientUuid", "uuid-undo-1"}};
        // Sent with the same UUID the owner uses next. The refusal must not use it up, or the
        // owner's undo would remove nothing.
        QCOMPARE(m_service->send("DELETE", undo, undoOnce, m_cashier).status, 403);
        QCOMPARE(m_service->del(undo, m_owner).status, 400); // no clientUuid
        const Answer removed = m_service->send("DELETE", undo, undoOnce, m_owner);
        QCOMPARE(removed.status, 200);
        QCOMPARE(number(removed.json(), "removed"), 2.0);
        // The entries go but the book the import made is still listed, with nothing in it. Were it
        // gone, `number` would throw.
        QCOMPARE(number(book(bookId), "balance"), 0.0);
        // The answer was lost and Undo was pressed again: answered as done.
        const Answer repeat = m_service->send("DELETE", undo, undoOnce, m_owner);
        QCOMPARE(repeat.status, 200);
        QCOMPARE(number(repeat.json(), "removed"), 2.0);
        // A new UUID makes this a new request, and the batch no longer exists. Only a repeat of
        // the first one is answered as done.
        QCOMPARE(m_service->send("DELETE", undo, bj::object{{"clientUuid", "uuid-undo-2"}}, m_owner).status, 404);
        QCOMPARE(m_service->get("/cash/imports", m_owner).json().as_array().size(), size_t(0));
        // Undone, the same upload sent again is still not filed a second time.
        QCOMPARE(send("POST", "/cash/import", upload).body, first.body);
        // The repeated upload got its old answer, and the balance shows that no entry came back
        // with it.
        QCOMPARE(number(book(bookId), "balance"), 0.0);
        QCOMPARE(m_service->get("/cash/imports", m_cashier).status, 403);
    }

    void categoriesInTwoLevels()
    {
        const Answer top = send("POST", "/cash/categories", bj::object{{"name", "Travel"}, {"kind", "OUT"}});
        QCOMPARE(top.status, 201);
        const std::string topId(top.json().at("id").as_string());
        const std::string id = newBook("Categorised", 0);
        // The sub-category is tied to one book by `bookId`, while its parent is tied to none. The
        // two listings below depend on this.
        const Answer sub = send("POST", "/cash/categories",
                                bj::object{{"name", "Taxi"}, {"kind", "OUT"}, {"parentId", topId}, {"bookId", id}});
        QCOMPARE(sub.status, 201);
        const std::string subId(sub.json().at("id").as_string());
        // The parent here is itself a sub-category, so this would make a third level.
        QCOMPARE(send("POST", "/cash/categories", bj::object{{"name", "Deep"}, {"parentId", subId}}).status, 400);
        // The kind must be spelled exactly; "out" is not OUT.
        QCOMPARE(send("POST", "/cash/categories", bj::object{{"name", "Odd"}, {"kind", "out"}}).status, 400);
        // Counts the children listed under the top category. 99 means that the category itself is
        // not listed, which a count of 0 could not tell from having no children.
        const auto childrenOfTop = [&](const std::string &query) {
            const bj::value listed = m_service->get("/cash/categories" + query, m_owner).json();
            for (const bj::value &c : listed.as_array())
                if (c.at("id").as_string() == topId)
                    return c.at("children").as_array().size();
            return size_t(99);
        };
        QCOMPARE(childrenOfTop("?bookId=" + id), size_t(1));
        QCOMPARE(childrenOfTop("?bookId=book-petty"), size_t(0)); // made for another book
        bj::object used = entry(id, "OUT", 5, "uuid-k1");
        used["categoryId"] = topId;
        used["subCategoryId"] = subId;
        post(used);
        // One entry uses the category, so it is closed and kept, and the entry does not lose it.
        // The unused one below is deleted outright, by the same rule as books.
        QCOMPARE(bj::serialize(m_service->del("/cash/categories/" + topId, m_owner).json()),
                 std::string(R"({"archived":true,"entries":1})"));
        QCOMPARE(childrenOfTop(""), size_t(99)); // closed: no longer listed
        const Answer unused = send("POST", "/cash/categories", bj::object{{"name", "Spare"}, {"kind", "BOTH"}});
        QCOMPARE(bj::serialize(
                     m_service->del("/cash/categories/" + std::string(unused.json().at("id").as_string()), m_owner).json()),
                 std::string(R"({"archived":false,"entries":0})"));
        const Answer seeded = send("POST", "/cash/categories/seed", bj::object{});
        QCOMPARE(seeded.status, 200);
        // The size of the starter set is left open. What matters is that the second call adds
        // nothing to what the first one made.
        QVERIFY(number(seeded.json(), "created") > 0);
        QCOMPARE(number(send("POST", "/cash/categories/seed", bj::object{}).json(), "created"), 0.0);
    }

    // The exported report never holds a cell a spreadsheet would run; a
    // plain number stays a number.
    void theCsvHoldsNoFormula_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("cell");
        // Two steps show here. The leading apostrophe makes the cell plain text; then, because the
        // cell holds a comma and quotes, it is wrapped in quotes and its own quotes are doubled.
        QTest::newRow("hyperlink") << "=HYPERLINK(\"http://x\",\"y\")" << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        QTest::newRow("plus") << "+233 24 000" << "'+233 24 000";
        // A leading minus is let through only when the whole cell is a number: -2+3 gets the
        // apostrophe, while -12.50 further down does not.
        QTest::newRow("minus sum") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("plain negative number") << "-12.50" << "-12.50";
        // The equals sign matters only at the start of a cell.
        QTest::newRow("plain words") << "Fuel = 20" << "Fuel = 20";
    }
    void theCsvHoldsNoFormula()
    {
        QFETCH(QString, note);
        QFETCH(QString, cell);
        // The row's tag gives each row its own book, and the tags hold no comma or quote, so the
        // name stands in the CSV as it is.
        const std::string name = "Export " + std::string(QTest::currentDataTag());
        const std::string bookId = newBook(name, 0);
        bj::object e = entry(bookId, "IN", 5, "uuid-csv-" + std::to_string(std::hash<std::string>{}(name)));
        e["note"] = note.toStdString();
        post(e);
        const Answer csv = m_service->get("/cash/reports.csv?bookId=" + bookId + "&from=2026-03-01&to=2026-03-31", m_owner);
        QCOMPARE(csv.status, 200);
        // Both values go in through one call of `arg`, so a percent sign in the first could not be
        // taken for a place to fill. Only the note differs from row to row.
        QCOMPARE(QString::fromStdString(csv.body),
                 QStringLiteral("date,book,type,category,subcategory,mode,party,reference,note,amount\r\n"
                                "2026-03-05,%1,IN,,,cash,,,%2,5.0\r\n")
                     .arg(QString::fromStdString(name), cell));
    }

    // Money handed over is kept in whole cents on every path that takes it:
    // a fraction of a cent is refused before anything is kept, never rounded away.
    void moneyIsKeptInWholeCents_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body"); // BOOK: a book of this test
        QTest::addColumn<QString>("error"); // empty: taken
        // The amount goes into the text as bare digits, so it arrives as a JSON number exactly as
        // written in the row.
        const QString entry = QStringLiteral(R"({"bookId":"BOOK","type":"IN","amount":%1,"date":"2026-03-05T10:00:00.000Z",)"
                                             R"("mode":"cash","clientUuid":"uuid-cents-%2"})");
        const QString amount = QStringLiteral("\"amount\" cannot have more than two decimals.");
        QTest::newRow("cash entry of 0.001") << "/cash/entries" << entry.arg("0.001", "1") << amount;
        QTest::newRow("cash entry of 12.345") << "/cash/entries" << entry.arg("12.345", "2") << amount;
        // This row and the other payment, opening balance and shift rows take the rule to other
        // routes. Where the field has another name, the message names that field.
        QTest::newRow("deposit of 0.001")
            << "/purchases/pay"
            << R"({"supplierId":"sup-nestle","purchaseId":"po-1","amount":0.001,"method":"cash","clientUuid":"uuid-cents-3"})"
            << amount;
        QTest::newRow("customer payment of 10.005")
            << "/payments" << R"({"invoiceId":"inv-1","amount":10.005,"method":"cash","clientUuid":"uuid-cents-4"})"
            << amount;
        QTest::newRow("opening balance of 5.001")
            << "/cash/books" << R"({"name":"Thin","purpose":null,"openingBalance":5.001})"
            << "\"openingBalance\" cannot have more than two decimals.";
        QTest::newRow("opening float of 0.005")
            << "/shifts/open" << R"({"branchId":"br-accra","openingFloat":0.005,"clientUuid":"uuid-cents-5"})"
            << "\"openingFloat\" cannot have more than two decimals.";
        QTest::newRow("cash entry of 12.34") << "/cash/entries" << entry.arg("12.34", "6") << QString();
        // This is what 0.1 + 0.2 gives in doubles. It lies so close to 0.30 that it must be taken,
        // while 0.001 is a real fraction of a cent and is not.
        QTest::newRow("the noise of a double sum") << "/cash/entries" << entry.arg("0.30000000000000004", "7")
                                                  << QString();
    }
    void moneyIsKeptInWholeCents()
    {
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, error);
        // Made once, on the first row, and shared by all of them. The balance therefore carries
        // over from row to row and is compared with `before`, not with a fixed sum.
        static const std::string bookId = newBook("Cents", 0);
        body.replace(QStringLiteral("BOOK"), QString::fromStdString(bookId));
        const double before = number(book(bookId), "balance");
        // Sent as text so that the digits reach the service untouched; building a JSON value here
        // would pass them through a double first.
        const Answer a = m_service->sendText("POST", path.toStdString(), body.toStdString(), m_owner);
        if (!error.isEmpty()) {
            QCOMPARE(a.status, 422);
            QCOMPARE(QString::fromStdString(std::string(a.json().at("error").as_string())), error);
            // Nothing was kept: the refusal comes before the entry is stored.
            QCOMPARE(number(book(bookId), "balance"), before);
            return;
        }
        QCOMPARE(a.status, 201);
        // Only the growth is checked, because the two accepted rows add different sums to the same
        // book.
        QVERIFY(number(book(bookId), "balance") > before);
    }

    // An imported amount is read only when it is written plainly; separators
    // whose meaning would have to be guessed refuse the row, and so does a
    // fraction of a cent, as a direct entry is refused.
    void importedAmountsAreReadPlainly_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("balance"); // of the book the row lands in; -1: refused
        QTest::addColumn<QString>("why");    // the refusal after the amount
        // Two different refusals: text that cannot be read as an amount, and an amount that is
        // read but has more than two decimals.
        const QString unread = QStringLiteral("is not an amount other than 0.");
        const QString subCent = QStringLiteral("cannot have more than two decimals.");
        QTest::newRow("decimal comma with dot groups") << "1.000,50" << -1.0 << unread;
        QTest::newRow("decimal comma") << "1,5" << -1.0 << unread;
        // Could be one thousand or one with three decimals. Neither reading is tried.
        QTest::newRow("comma groups") << "1,000" << -1.0 << unread;
        QTest::newRow("space groups") << "1 000" << -1.0 << unread;
        QTest::newRow("two dots") << "1.000.50" << -1.0 << unread;
        QTest::newRow("currency sign") << "GHS 12" << -1.0 << unread;
        // The dot is plain here, so the text is read, and the refusal is about the fraction of a
        // cent.
        QTest::newRow("three decimals") << "12.345" << -1.0 << subCent;
        QTest::newRow("a tenth of a cent") << "0.001" << -1.0 << subCent;
        QTest::newRow("money out, three decimals") << "-7.125" << -1.0 << subCent;
        QTest::newRow("plain with dot") << "1000.50" << 1000.5 << QString();
        // Noughts at the end do not count as decimals: 12.3400 is 12.34 and is taken.
        QTest::newRow("trailing noughts") << "12.3400" << 12.34 << QString();
        QTest::newRow("plain whole") << "15" << 15.0 << QString();
        // The upload gives no type, so the sign decides: the row becomes money out and the balance
        // falls to -12.25.
        QTest::newRow("negative, money out") << "-12.25" << -12.25 << QString();
    }
    void importedAmountsAreReadPlainly()
    {
        QFETCH(QString, amount);
        QFETCH(double, balance);
        QFETCH(QString, why);
        const std::string bookName = "Plain " + std::string(QTest::currentDataTag());
        // Each row uploads a single line into a book named after its tag. The UUID is made from
        // the tag's text, so no row is answered as a retry of another.
        const bj::object upload{
            {"rows", bj::array{bj::object{{"date", "2026-05-02"}, {"amount", amount.toStdString()}, {"book", bookName}}}},
            {"clientUuid", "uuid-plain-" + std::to_string(std::hash<std::string>{}(QTest::currentDataTag()))}};
        const Answer a = send("POST", "/cash/import", upload);
        // The upload is answered 200 even when its only line is refused; the refusal stands in
        // `errors`, with the amount quoted as it was written.
        QCOMPARE(a.status, 200);
        const bj::object reply = a.json().as_object();
        if (balance == -1.0) {
            QCOMPARE(number(reply, "created"), 0.0);
            const bj::array &errors = reply.at("errors").as_array();
            QCOMPARE(errors.size(), size_t(1));
            QCOMPARE(errors[0].at("message").as_string(),
                     ("amount: \"" + amount.toStdString() + "\" " + why.toStdString()).c_str());
            return;
        }
        QCOMPARE(number(reply, "created"), 1.0);
        // Stays at -99 if no book of that name is listed, a value no row expects, so a missing
        // book fails the comparison.
        double landed = -99;
        const bj::value books = m_service->get("/cash/books", m_owner).json();
        for (const bj::value &b : books.as_array())
            if (b.at("name").as_string() == bookName)
                landed = number(b, "balance");
        // The import opened the book with nothing in it, so its balance is the signed amount of
        // the one line.
        QCOMPARE(landed, balance);
    }
};

// The guiless main gives the tests an application object without needing a display.
QTEST_GUILESS_MAIN(TestStandinCash)
#include "tst_standin_cash.moc"
