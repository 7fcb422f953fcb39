// The stand-in's cash book: only the owner gets in; books keep their
// balances as entries come, change and go; a correction reverses and
// re-enters once per client UUID; a move's other side follows its edits;
// the ledger's filters; categories in two levels, closed when used, and the
// starter set.
#include "standin_process.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

bj::object entry(const std::string &bookId, const std::string &type, double amount, const std::string &uuid)
{
    return bj::object{{"bookId", bookId},   {"type", type},          {"amount", amount},
                      {"date", "2026-03-05T10:00:00.000Z"},          {"mode", "cash"},
                      {"categoryId", nullptr}, {"subCategoryId", nullptr}, {"party", nullptr},
                      {"note", nullptr},    {"reference", nullptr},  {"clientUuid", uuid}};
}

double number(const bj::value &v, const char *key)
{
    return v.as_object().at(key).to_number<double>();
}

} // namespace

class TestStandinCash : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_owner;
    std::string m_cashier;

    Answer send(const std::string &method, const std::string &path, const bj::value &body) const
    {
        return m_service->send(method, path, body, m_owner);
    }
    // A new book holding `opening`; its id.
    std::string newBook(const std::string &name, double opening) const
    {
        const Answer made = send("POST", "/cash/books", bj::object{{"name", name}, {"purpose", nullptr},
                                                                   {"openingBalance", opening}});
        if (made.status != 201)
            qFatal("book not made: %s", made.body.c_str());
        return std::string(made.json().at("id").as_string());
    }
    bj::object book(const std::string &id) const
    {
        const bj::value books = m_service->get("/cash/books", m_owner).json();
        for (const bj::value &b : books.as_array())
            if (b.at("id").as_string() == id)
                return b.as_object();
        return {};
    }
    bj::array ledger(const std::string &query) const
    {
        return m_service->get("/cash/entries?" + query, m_owner).json().as_array();
    }
    std::string post(const bj::object &body) const
    {
        const Answer a = send("POST", "/cash/entries", body);
        if (a.status != 201)
            qFatal("entry not taken: %s", a.body.c_str());
        return std::string(a.json().at("id").as_string());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_owner = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
    }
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
        const bj::object body = entry("book-petty", "IN", 5, "uuid-cashier-" + path.toStdString());
        const Answer a = method == u"GET" ? m_service->get(path.toStdString(), m_cashier)
                                          : m_service->send(method.toStdString(), path.toStdString(), body, m_cashier);
        QCOMPARE(a.status, 403);
        QCOMPARE(m_service->get(path.toStdString(), m_owner).status == 403, false);
    }

    void booksKeepTheirBalances()
    {
        const std::string id = newBook("Float", 100);
        post(entry(id, "IN", 50, "uuid-b1"));
        post(entry(id, "OUT", 20, "uuid-b2"));
        bj::object b = book(id);
        QCOMPARE(number(b, "balance"), 130.0);
        QCOMPARE(number(b, "totalIn"), 50.0);
        QCOMPARE(number(b, "totalOut"), 20.0);
        QCOMPARE(b.at("currency"), bj::value("GHS"));
        QCOMPARE(send("PUT", "/cash/books/" + id, bj::object{{"name", " Till "}, {"openingBalance", 10}}).status, 200);
        QCOMPARE(number(book(id), "balance"), 40.0);
        QCOMPARE(send("POST", "/cash/books", bj::object{{"name", "  "}}).status, 400);
        QCOMPARE(send("PUT", "/cash/books/book-none", bj::object{{"name", "x"}}).status, 404);
        // A book with entries is closed and kept; an empty one is deleted.
        const Answer closed = m_service->del("/cash/books/" + id, m_owner);
        QCOMPARE(closed.status, 200);
        QCOMPARE(bj::serialize(closed.json()), std::string(R"({"archived":true,"entries":2})"));
        QVERIFY(book(id).empty());
        const std::string empty = newBook("Empty", 0);
        QCOMPARE(bj::serialize(m_service->del("/cash/books/" + empty, m_owner).json()),
                 std::string(R"({"archived":false,"entries":0})"));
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
        QCOMPARE(send("POST", path, correction).status, 200); // the lost answer's retry
        QCOMPARE(number(book(id), "balance"), 950.0);
        const bj::array rows = ledger("bookId=" + id);
        QCOMPARE(rows.size(), size_t(3));
        int reversals = 0;
        for (const bj::value &r : rows) {
            if (r.at("id").as_string() == expense)
                QVERIFY(!r.at("correctedAt").is_null());
            if (!r.at("reversesId").is_null()) {
                ++reversals;
                QCOMPARE(r.at("type"), bj::value("IN"));
                QCOMPARE(number(r, "amount"), 500.0);
            }
        }
        QCOMPARE(reversals, 1);
        // The corrected entry keeps its amount; a note may still change.
        bj::object edit = entry(id, "OUT", 60, "uuid-c7");
        QCOMPARE(send("PUT", "/cash/entries/" + expense, edit).status, 409);
        edit["amount"] = 500;
        QCOMPARE(send("PUT", "/cash/entries/" + expense, edit).status, 200);
        QCOMPARE(number(book(id), "balance"), 950.0);
        // Letters, not bytes: a reason of 160 two-byte letters is within 300.
        std::string longReason;
        for (int i = 0; i < 160; ++i)
            longReason += "\xc9\x9b";
        bj::object accented = entry(id, "OUT", 4, "uuid-c8");
        accented["reason"] = longReason;
        const std::string small = post(entry(id, "OUT", 5, "uuid-c9"));
        QCOMPARE(send("POST", "/cash/entries/" + small + "/correct", accented).status, 201);
        correction["clientUuid"] = "uuid-c3";
        QCOMPARE(send("POST", path, correction).status, 409); // already corrected
        correction["reason"] = "ab";
        const std::string other = post(entry(id, "OUT", 5, "uuid-c4"));
        QCOMPARE(send("POST", "/cash/entries/" + other + "/correct", correction).status, 400);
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
        bj::object move = entry(from, "TRANSFER", 40, "uuid-m1");
        move["transferBookId"] = to;
        const std::string id = post(move);
        QCOMPARE(number(book(to), "balance"), 40.0);
        move["amount"] = 60;
        move["clientUuid"] = "uuid-m2";
        QCOMPARE(send("PUT", "/cash/entries/" + id, move).status, 200);
        QCOMPARE(send("PUT", "/cash/entries/" + id, move).status, 200);
        QCOMPARE(number(book(from), "balance"), 40.0);
        QCOMPARE(number(book(to), "balance"), 60.0);
        const bj::array arrived = ledger("bookId=" + to);
        QCOMPARE(arrived.size(), size_t(1));
        // The arriving side is changed from where the money left, and an entry stays in its book.
        move["clientUuid"] = "uuid-m2b";
        QCOMPARE(send("PUT", "/cash/entries/" + std::string(arrived[0].at("id").as_string()), move).status, 409);
        move["bookId"] = to;
        move["transferBookId"] = from;
        move["clientUuid"] = "uuid-m3";
        QCOMPARE(send("PUT", "/cash/entries/" + id, move).status, 422);
        // Deleted once; the other side goes with it.
        const bj::object remove{{"clientUuid", "uuid-m4"}};
        QCOMPARE(send("DELETE", "/cash/entries/" + id, remove).status, 200);
        QCOMPARE(send("DELETE", "/cash/entries/" + id, remove).status, 200);
        QCOMPARE(send("DELETE", "/cash/entries/" + id, bj::object{{"clientUuid", "uuid-m5"}}).status, 404);
        QCOMPARE(number(book(from), "balance"), 100.0);
        QCOMPARE(number(book(to), "balance"), 0.0);
    }

    void theLedgerFilters()
    {
        const std::string id = newBook("Filtered", 0);
        bj::object early = entry(id, "IN", 1, "uuid-f1");
        early["date"] = "2026-02-27T10:00:00.000Z";
        post(early);
        bj::object late = entry(id, "IN", 2, "uuid-f2");
        late["date"] = "2026-03-31T10:00:00.000Z";
        post(late);
        post(entry(id, "IN", 3, "uuid-f3"));
        QCOMPARE(ledger("bookId=" + id).size(), size_t(3));
        QCOMPARE(number(ledger("bookId=" + id)[0], "amount"), 3.0); // the last recorded first
        QCOMPARE(ledger("bookId=" + id + "&from=2026-03-01&to=2026-03-31").size(), size_t(2));
        QCOMPARE(ledger("bookId=" + id + "&take=1").size(), size_t(1));
        QCOMPARE(m_service->get("/cash/entries?take=many", m_owner).status, 400);
    }

    void categoriesInTwoLevels()
    {
        const Answer top = send("POST", "/cash/categories", bj::object{{"name", "Travel"}, {"kind", "OUT"}});
        QCOMPARE(top.status, 201);
        const std::string topId(top.json().at("id").as_string());
        const std::string id = newBook("Categorised", 0);
        const Answer sub = send("POST", "/cash/categories",
                                bj::object{{"name", "Taxi"}, {"kind", "OUT"}, {"parentId", topId}, {"bookId", id}});
        QCOMPARE(sub.status, 201);
        const std::string subId(sub.json().at("id").as_string());
        QCOMPARE(send("POST", "/cash/categories", bj::object{{"name", "Deep"}, {"parentId", subId}}).status, 400);
        QCOMPARE(send("POST", "/cash/categories", bj::object{{"name", "Odd"}, {"kind", "out"}}).status, 400);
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
        QCOMPARE(bj::serialize(m_service->del("/cash/categories/" + topId, m_owner).json()),
                 std::string(R"({"archived":true,"entries":1})"));
        QCOMPARE(childrenOfTop(""), size_t(99)); // closed: no longer listed
        const Answer unused = send("POST", "/cash/categories", bj::object{{"name", "Spare"}, {"kind", "BOTH"}});
        QCOMPARE(bj::serialize(
                     m_service->del("/cash/categories/" + std::string(unused.json().at("id").as_string()), m_owner).json()),
                 std::string(R"({"archived":false,"entries":0})"));
        const Answer seeded = send("POST", "/cash/categories/seed", bj::object{});
        QCOMPARE(seeded.status, 200);
        QVERIFY(number(seeded.json(), "created") > 0);
        QCOMPARE(number(send("POST", "/cash/categories/seed", bj::object{}).json(), "created"), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestStandinCash)
#include "tst_standin_cash.moc"
