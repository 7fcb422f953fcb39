// Stocktakes on the stand-in: a new one freezes the branch's stock as its
// expected quantities, the newest count of a line wins (by the time typed,
// whatever order the requests arrive in), completion by a user who may adjust
// stock moves the stock by the counted differences once per clientUuid (a
// repeat answered as done; uncounted lines untouched), and a
// completed stocktake takes no counts and no second completion, and a
// correction that cannot be applied completes nothing; in-store barcodes go
// only to products without one; expiring batches leave out those sold out,
// carry what the reports read (filled from the product and branch where the
// batch lacks it) and keep to the branch asked for.
#include "standin_case.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <map>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Null and other non-strings come back empty, so a missing text shows up as a failed comparison.
std::string textOf(const bj::value &v)
{
    return v.is_string() ? std::string(v.as_string()) : std::string();
}

// Whole numbers arrive from the parser as integers, on which as_double() would throw; they are
// converted instead.
double numberOf(const bj::value &v)
{
    return v.is_double() ? v.as_double() : double(v.to_number<int64_t>());
}

} // namespace

// The slots share one data folder and run in the order they are declared, and some depend on it. A
// stocktake left open is handed out again by the next start, so a test that expects 201 needs the
// earlier ones to have completed theirs. Tests that need rows the service's own requests would not
// produce write them through editDatabase(), which replaces m_service and m_admin.
class TestStandinStocktakes : public StandinCase
{
    Q_OBJECT

    std::string m_admin;

    // Looks only at the item without a variant, which is why the tests pick stocktake lines
    // without one. -1 means there is no such item, as opposed to a stock of 0.
    double held(const std::string &branch, const std::string &product)
    {
        const bj::value items = m_service->get("/stock/items", m_admin).json();
        for (const bj::value &v : items.as_array()) {
            const bj::object &o = v.as_object();
            if (textOf(o.at("branchId")) == branch && textOf(o.at("productId")) == product &&
                o.at("variantId").is_null())
                return numberOf(o.at("quantity"));
        }
        return -1;
    }

    // Stops the service, runs the statements on its database, starts it again.
    void editDatabase(const QStringList &statements)
    {
        // The service has to be down before its database file is changed from here; the exit code
        // shows it stopped by itself and was not killed.
        QCOMPARE(m_service->stop(), 0);
        {
            // The connection and the queries live in this inner block because removeDatabase()
            // must not be called while objects still use the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("standin.sqlite")));
            QVERIFY(db.open());
            for (const QString &sql : statements) {
                QSqlQuery q(db);
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("edit"));
        // The new process has a new port, so a base URL or port read earlier is out of date. The
        // old object is destroyed by the assignment, and since it has already stopped, its
        // destructor does nothing. Only the admin's token is renewed; m_token keeps its value from
        // before the restart.
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
    }

private Q_SLOTS:
    // Runs before each test, but signs in once; after a restart editDatabase() has already set the
    // new token.
    void init()
    {
        if (m_admin.empty())
            m_admin = m_service->signIn(kDemoAdmin);
    }

    void countsAndCompletionMoveStockOnce()
    {
        // Expects 201, so no stocktake may be open yet; this being the first test makes sure of
        // that. The body names no branch, so the branch is read from the answer.
        const Answer started = m_service->send("POST", "/stocktakes", bj::object{}, m_admin);
        QCOMPARE(started.status, 201);
        const bj::object take = started.json().as_object();
        const std::string id = textOf(take.at("id"));
        const std::string branch = textOf(take.at("branchId"));
        // A second start at the same location opens the same count: two
        // drafts would each correct the stock on completion.
        const Answer again = m_service->send("POST", "/stocktakes", bj::object{}, m_admin);
        QCOMPARE(again.status, 200);
        QCOMPARE(textOf(again.json().as_object().at("id")), id);
        const bj::array &lines = take.at("lines").as_array();
        QVERIFY(lines.size() >= 2);
        // Two lines without a variant: one counted up, one counted down; the rest left.
        std::vector<std::string> products;
        for (const bj::value &l : lines)
            if (l.as_object().at("variantId").is_null() && products.size() < 2)
                products.push_back(textOf(l.as_object().at("productId")));
        // With fewer than two such lines the indexes below would run past the end.
        QCOMPARE(products.size(), size_t(2));
        // The stock before completion, from which the expected quantities are worked out.
        const double first = held(branch, products[0]);
        const double second = held(branch, products[1]);

        // Builds the body for both lines without a countedAt, so each request simply replaces the
        // counts of the one before.
        const auto counts = [&](double a, double b) {
            return bj::object{{"counts", bj::array{bj::object{{"productId", products[0]}, {"countedQty", a}},
                                                   bj::object{{"productId", products[1]}, {"countedQty", b}}}}};
        };
        // These counts are overwritten by the next request. If they were kept or added up, the
        // totals at completion would not be 4 and 1.5.
        QCOMPARE(m_service->send("PUT", "/stocktakes/" + id + "/counts", counts(1, 1), m_admin).status, 200);
        // With 20 and 10 in stock the counts are 24 and 8.5, which makes differences of +4 and
        // -1.5.
        QCOMPARE(m_service->send("PUT", "/stocktakes/" + id + "/counts", counts(first + 4, second - 1.5), m_admin).status,
                 200);
        // A count below zero is refused. This and the next refusal leave the earlier counts alone,
        // as the totals below confirm.
        QCOMPARE(m_service->send("PUT", "/stocktakes/" + id + "/counts",
                                 bj::object{{"counts", bj::array{bj::object{{"productId", products[0]}, {"countedQty", -1}}}}},
                                 m_admin)
                     .status,
                 400);
        // The product is not on this stocktake, and a count does not add a line for it.
        QCOMPARE(m_service->send("PUT", "/stocktakes/" + id + "/counts",
                                 bj::object{{"counts", bj::array{bj::object{{"productId", "nope"}, {"countedQty", 1}}}}},
                                 m_admin)
                     .status,
                 400);

        const std::string complete = "/stocktakes/" + id + "/complete";
        QCOMPARE(m_service->send("POST", complete, bj::object{}, m_admin).status, 400); // no clientUuid
        const bj::object once{{"clientUuid", "st-done-1"}};
        const Answer done = m_service->send("POST", complete, once, m_admin);
        QCOMPARE(done.status, 200);
        // `adjusted` counts lines, not units, and `down` is given as a positive amount. Lines
        // nobody counted are not included, however many the stocktake has.
        QCOMPARE(numberOf(done.json().at("adjusted")), 2.0);
        QCOMPARE(numberOf(done.json().at("up")), 4.0);
        QCOMPARE(numberOf(done.json().at("down")), 1.5);
        QCOMPARE(held(branch, products[0]), first + 4);
        QCOMPARE(held(branch, products[1]), second - 1.5);

        // The answer was lost and the user pressed Complete again: done, once.
        const Answer repeat = m_service->send("POST", complete, once, m_admin);
        QCOMPARE(repeat.status, 200);
        // The whole body is compared: the repeat has to report the first completion's figures, not
        // differences worked out again from the corrected stock.
        QCOMPARE(repeat.body, done.body);
        QCOMPARE(held(branch, products[0]), first + 4);
        // Another clientUuid is a second completion and not a repeat, so it conflicts with the
        // completed state. New counts are refused for the same reason.
        QCOMPARE(m_service->send("POST", complete, bj::object{{"clientUuid", "st-done-2"}}, m_admin).status, 409);
        QCOMPARE(m_service->send("PUT", "/stocktakes/" + id + "/counts", counts(0, 0), m_admin).status, 409);
        QCOMPARE(held(branch, products[0]), first + 4);
        const bj::array listed = m_service->get("/stocktakes", m_admin).json().as_array();
        // The list has this stocktake first, and its entries leave out the lines, which come with
        // the single stocktake.
        QCOMPARE(textOf(listed.front().at("id")), id);
        QCOMPARE(textOf(listed.front().at("status")), std::string("COMPLETED"));
        QVERIFY(!listed.front().as_object().contains("lines"));
    }

    // Requests reaching the service out of order: a count typed earlier that
    // arrives later leaves the newer one; counts without a time still apply.
    void theNewestCountOfALineWins()
    {
        const Answer started = m_service->send("POST", "/stocktakes", bj::object{}, m_admin);
        // Either answer will do: 201 for a new stocktake, 200 for one that is still open.
        QVERIFY(started.status == 200 || started.status == 201);
        const bj::object take = started.json().as_object();
        const std::string id = textOf(take.at("id"));
        std::string product;
        for (const bj::value &l : take.at("lines").as_array())
            if (l.as_object().at("variantId").is_null() && product.empty())
                product = textOf(l.as_object().at("productId"));
        // Sends one count and gives back only the status. A null `at` leaves countedAt out of the
        // request altogether.
        const auto put = [&](double qty, const char *at) {
            bj::object count{{"productId", product}, {"countedQty", qty}};
            if (at)
                count["countedAt"] = at;
            return m_service->send("PUT", "/stocktakes/" + id + "/counts",
                                   bj::object{{"counts", bj::array{std::move(count)}}}, m_admin)
                .status;
        };
        // Reads the stocktake again from the service, so it checks what was stored and not what a
        // PUT answered. It gives -1 when the line is not there.
        const auto counted = [&] {
            const bj::value read = m_service->get("/stocktakes/" + id, m_admin).json();
            for (const bj::value &l : read.at("lines").as_array())
                if (textOf(l.at("productId")) == product && l.at("variantId").is_null())
                    return numberOf(l.at("countedQty"));
            return -1.0;
        };
        QCOMPARE(put(6, "2026-03-12T10:00:02.000Z"), 200);
        // The older count is answered with 200 although it changes nothing, so a client whose
        // request was overtaken sees no error. The 6 typed a second later stays.
        QCOMPARE(put(5, "2026-03-12T10:00:01.000Z"), 200); // typed first, arrived last
        QCOMPARE(counted(), 6.0);
        QCOMPARE(put(7, "2026-03-12T10:00:03.500Z"), 200);
        QCOMPARE(counted(), 7.0);
        // A time that cannot be read refuses the request; it is not treated like a missing one,
        // and the 7 stays.
        QCOMPARE(put(8, "not a time"), 400);
        QCOMPARE(counted(), 7.0);
        // Without a time the count applies at once, even over a line whose last count had one.
        QCOMPARE(put(9, nullptr), 200);
        QCOMPARE(counted(), 9.0);
    }

    // Completing corrects stock: only for a user who may adjust it.
    void completionNeedsTheRightToAdjustStock()
    {
        // Normally gets the stocktake that theNewestCountOfALineWins() left open. Completing it at
        // the end matters to aCorrectionThatCannotBeAppliedCompletesNothing(), which expects a new
        // one.
        const Answer started = m_service->send("POST", "/stocktakes", bj::object{}, m_admin);
        QVERIFY(started.status == 200 || started.status == 201);
        const std::string id = textOf(started.json().at("id"));
        const std::string complete = "/stocktakes/" + id + "/complete";
        const std::string cashier = m_service->signIn(kDemoCashier);
        const Answer refused = m_service->send("POST", complete, bj::object{{"clientUuid", "st-cashier"}}, cashier);
        QCOMPARE(refused.status, 403);
        // The refusal leaves the stocktake open, so the admin can still complete it below.
        QCOMPARE(textOf(m_service->get("/stocktakes/" + id, m_admin).json().at("status")), std::string("DRAFT"));
        QCOMPARE(m_service->send("POST", complete, bj::object{{"clientUuid", "st-owner"}}, m_admin).status, 200);
        QCOMPARE(textOf(m_service->get("/stocktakes/" + id, m_admin).json().at("status")), std::string("COMPLETED"));
    }

    void inStoreBarcodesOnlyWhereNoneIs()
    {
        // The product is created without a barcode, as only such products are given one.
        const Answer made = m_service->send("POST", "/products", bj::object{{"sku", "NB-1"}, {"name", "No barcode"}, {"basePrice", 1}},
                                            m_admin);
        QVERIFY(made.status == 200 || made.status == 201);
        const std::string id = textOf(made.json().at("id"));
        // The same product is named twice on purpose: it must get one barcode, so `generated` is 1
        // and not 2.
        const Answer generated = m_service->send(
            "POST", "/barcodes/generate", bj::object{{"productIds", bj::array{bj::value(id), bj::value(id)}}}, m_admin);
        QCOMPARE(generated.status, 200);
        QCOMPARE(numberOf(generated.json().at("generated")), 1.0);
        const std::string code = textOf(generated.json().at("items").as_array().front().at("barcode"));
        QCOMPARE(code.size(), size_t(13));
        // A 13-digit code that begins with 2 lies in the range EAN-13 keeps for use inside a shop,
        // so it cannot clash with a manufacturer's code.
        QCOMPARE(code.front(), '2');
        // The EAN-13 check digit: the first 12 digits are weighted 1, 3, 1, 3 and so on from the
        // left.
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += (code[i] - '0') * (i % 2 ? 3 : 1);
        // For 200000000001 the sum is 2 * 1 + 1 * 3 = 5, so the last digit is 5. The outer % 10 is
        // for sums that end in 0, where 10 - 0 would otherwise give 10.
        QCOMPARE(code.back() - '0', (10 - sum % 10) % 10);
    }

    void aCorrectionThatCannotBeAppliedCompletesNothing()
    {
        const Answer started = m_service->send("POST", "/stocktakes", bj::object{}, m_admin);
        // Has to be a new stocktake: one left open by an earlier test would carry old counts and
        // old expected quantities.
        QCOMPARE(started.status, 201);
        const bj::object take = started.json().as_object();
        const std::string id = textOf(take.at("id"));
        const std::string branch = textOf(take.at("branchId"));
        std::vector<std::string> products;
        for (const bj::value &l : take.at("lines").as_array())
            if (l.as_object().at("variantId").is_null() && products.size() < 2)
                products.push_back(textOf(l.as_object().at("productId")));
        QCOMPARE(products.size(), size_t(2));
        const double first = held(branch, products[0]);
        // The first line's correction of +3 could be applied by itself. The second line is the one
        // made to fail, so the test can tell whether the first is undone with it.
        const bj::object counts{{"counts", bj::array{bj::object{{"productId", products[0]}, {"countedQty", first + 3}},
                                                     bj::object{{"productId", products[1]}, {"countedQty", 0}}}}};
        QCOMPARE(m_service->send("PUT", "/stocktakes/" + id + "/counts", counts, m_admin).status, 200);
        // The second line's stock item is gone by the time the count completes.
        editDatabase({QStringLiteral("DELETE FROM stock_items WHERE branch_id = '%1' AND product_id = '%2' "
                                     "AND variant_id IS NULL")
                          .arg(QString::fromStdString(branch), QString::fromStdString(products[1]))});

        // The counts were sent before editDatabase() restarted the service, so this completion
        // works on a stocktake read back from the data folder.
        const Answer refused = m_service->send("POST", "/stocktakes/" + id + "/complete",
                                               bj::object{{"clientUuid", "st-refused-1"}}, m_admin);
        QCOMPARE(refused.status, 409);
        QVERIFY2(refused.body.find("nothing was corrected") != std::string::npos, refused.body.c_str());
        // The first line's correction was undone with the rest, and the count stays open.
        QCOMPARE(held(branch, products[0]), first);
        // The count is still a draft, so nothing of the failed completion was kept, neither in the
        // stock nor in the status.
        QCOMPARE(textOf(m_service->get("/stocktakes/" + id, m_admin).json().at("status")), std::string("DRAFT"));
    }

    void expiringBatchesLeaveOutTheSoldOut()
    {
        // Ten days ahead lies inside the 30 days asked for, so what is left in a batch is the only
        // reason for it to be missing.
        const QString soon = QDateTime::currentDateTimeUtc().addDays(10).toString(Qt::ISODate);
        // The part after the bar is put into the JSON as it stands, so "0" in quotes is stored as
        // a text and 0 as a number. Both forms have to be understood.
        const QStringList rows{
            // name, what is left as stored
            QStringLiteral("Two left|2"),           QStringLiteral("None left|0"),
            QStringLiteral("None left as text|\"0\""), QStringLiteral("Some left as text|\"1.5\""),
            QStringLiteral("Below nothing|-1"),      QStringLiteral("A fraction left|0.25")};
        QStringList inserts;
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList parts = rows.at(i).split(u'|');
            // The first arg() fills each %1 with the index; the second fills %2, %3 and %4 with
            // the name, the quantity and the expiry. Row 0 becomes batch b0, "Two left", with 2
            // remaining.
            inserts << QStringLiteral("INSERT INTO records(kind, id, json) VALUES ('batch', 'b%1', "
                                      "'{\"id\":\"b%1\",\"productName\":\"%2\",\"qtyRemaining\":%3,"
                                      "\"expiry\":\"%4\",\"batchNo\":\"B%1\",\"branchName\":\"Accra\"}')")
                           .arg(i)
                           .arg(parts.at(0), parts.at(1), soon);
        }
        editDatabase(inserts);

        const Answer batches = m_service->get("/stock/batches?days=30", m_admin);
        QCOMPARE(batches.status, 200);
        std::vector<std::string> names;
        const bj::value listed = batches.json();
        for (const bj::value &b : listed.as_array())
            names.push_back(textOf(b.at("productName")));
        // A quantity below zero counts as sold out, while 0.25 does not, so the quantity must not
        // be rounded to a whole number. The exact list also means that no other batch may expire
        // within these 30 days.
        QCOMPARE(names, (std::vector<std::string>{"Two left", "Some left as text", "A fraction left"}));
    }

    void expiringBatchesCarryWhatReportsReadByBranch()
    {
        const QString soon = QDateTime::currentDateTimeUtc().addDays(10).toString(Qt::ISODate);
        // Written as records of their own so that the batches below can lack fields and have them
        // filled from here. The product's cost of 2.5 is the one the expected values are worked
        // out with.
        QStringList inserts{
            QStringLiteral("INSERT INTO records(kind, id, json) VALUES ('product', 'p-kept', "
                           "'{\"id\":\"p-kept\",\"name\":\"Kept Yoghurt\",\"sku\":\"KY-1\",\"costPrice\":2.5}')"),
            QStringLiteral("INSERT INTO records(kind, id, json) VALUES ('branch', 'br-east', "
                           "'{\"id\":\"br-east\",\"name\":\"East Store\"}')"),
            QStringLiteral("INSERT INTO records(kind, id, json) VALUES ('branch', 'br-west', "
                           "'{\"id\":\"br-west\",\"name\":\"West Store\"}')")};
        // id, the batch as stored (beside its expiry)
        const QStringList batches{
            // Only the product and branch: name, code, branch name and value at cost filled in.
            QStringLiteral("k1|\"productId\":\"p-kept\",\"branchId\":\"br-east\",\"qtyRemaining\":4"),
            // Its own name and value kept; the branch found by its name.
            QStringLiteral("k2|\"productId\":\"p-kept\",\"productName\":\"Own\",\"branchName\":\"West Store\","
                           "\"qtyRemaining\":2,\"value\":7"),
            // The batch's own cost wins over the product's.
            QStringLiteral("k3|\"productId\":\"p-kept\",\"branchId\":\"br-east\",\"qtyRemaining\":\"3\","
                           "\"unitCost\":1.5")};
        for (const QString &b : batches) {
            const QStringList parts = b.split(u'|');
            // %2 takes the batch's remaining fields as one piece of JSON, so a row can leave out
            // whatever the service should fill in.
            inserts << QStringLiteral("INSERT INTO records(kind, id, json) VALUES ('batch', '%1', "
                                      "'{\"id\":\"%1\",\"batchNo\":\"N-%1\",\"expiry\":\"%3\",%2}')")
                           .arg(parts.at(0), parts.at(1), soon);
        }
        editDatabase(inserts);

        // What a report reads from one batch. restThere starts as true, so the expected values
        // below can stop after the fifth field and still require the others to be present.
        struct Seen
        {
            std::string name, sku, branchId, branchName;
            double value = -1;
            bool restThere = true; // the batch number, expiry, expired flag and quantity
            bool operator==(const Seen &) const = default;
        };
        const auto read = [&](const std::string &path) {
            const Answer a = m_service->get(path, m_admin);
            std::map<std::string, Seen> out;
            // A failed request gives an empty map, which differs from each expected one, so the
            // check fails without trying to read the body.
            if (a.status != 200)
                return out;
            const bj::value listed = a.json();
            for (const bj::value &v : listed.as_array()) {
                const bj::object &o = v.as_object();
                // The batches of expiringBatchesLeaveOutTheSoldOut() are still in the database
                // under ids that start with b, so only this test's own are taken.
                if (!textOf(o.at("id")).starts_with('k'))
                    continue;
                out[textOf(o.at("id"))] = {textOf(o.at("productName")), textOf(o.at("sku")), textOf(o.at("branchId")),
                                           textOf(o.at("branchName")), numberOf(o.at("value")),
                                           o.contains("batchNo") && o.contains("expiry") && o.contains("expired") &&
                                               o.contains("qtyRemaining")};
            }
            return out;
        };
        // 4 left at the product's cost of 2.5 is 10.
        const Seen k1{"Kept Yoghurt", "KY-1", "br-east", "East Store", 10};
        // The stored value of 7 is kept, where 2 * 2.5 would give 5. The branch id comes from
        // looking up "West Store", and the code from the product.
        const Seen k2{"Own", "KY-1", "br-west", "West Store", 7};
        // The quantity is stored as the text "3" and the batch's own cost is 1.5, so 4.5; the
        // product's cost would give 7.5.
        const Seen k3{"Kept Yoghurt", "KY-1", "br-east", "East Store", 4.5};
        // The maps are keyed by id, so the order of the answer plays no part here. The values 10,
        // 7 and 4.5 are exact as doubles, which allows a plain ==.
        QVERIFY(read("/stock/batches?days=30") == (std::map<std::string, Seen>{{"k1", k1}, {"k2", k2}, {"k3", k3}}));
        QVERIFY(read("/stock/batches?days=30&branchId=br-east") == (std::map<std::string, Seen>{{"k1", k1}, {"k3", k3}}));
        // k2 was stored with a branch name and no id, so the filter has to work on the branch
        // found by that name.
        QVERIFY(read("/stock/batches?days=30&branchId=br-west") == (std::map<std::string, Seen>{{"k2", k2}}));
    }
};

QTEST_GUILESS_MAIN(TestStandinStocktakes)
#include "tst_standin_stocktakes.moc"
