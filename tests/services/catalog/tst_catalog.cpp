/*
 * Tests the catalogue held in memory against the cached tables it is read from: loading,
 * scanned-code look-up, saves, removals, stock totals and the follow-up of a staged pull. Most
 * cases build a Shop, fill its database through ReferenceStore, drive the CatalogProvider over the
 * same database and then compare the two, often by way of a second provider read afresh. Three
 * cases work on CodeIndex or IdTable alone and check them against a plain list or hash.
 * Asynchronous calls are run to their end by wait(); where two operations must overlap, the first
 * task is started and awaited only later.
 */
#include "../../features/pos/pos_fixtures.h"
#include "task_wait.h"
#include "test_home.h"

#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/app_database.h"
#include "data/local/db_error.h"
#include "data/local/reference_store.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/code_index.h"
#include "services/catalog/id_table.h"
#include "services/catalog/product_search_keys.h"
#include "services/catalog/shared_item_texts.h"

#include <algorithm>

#include <QSignalSpy>
#include <QTest>

#include <random>

using namespace tandivo;
using namespace tandivo::catalog;
using test::customer;
using test::productText;
using test::wait;
using DatabaseError = db::DatabaseError;
using FormatError = json::FormatError;

namespace {

// The catalogue over a database whose cached tables hold the given rows.
struct Shop
{
    // Members are built in this order and destroyed in reverse, so the home stands before the
    // connection is opened, and the catalogue goes before the database it was built over.
    test::TestHome home;
    db::AppDatabase db{db::openConnection()};
    CatalogProvider catalog{db};

    // Replaces the rows of all three tables with these JSON texts, in the order given. The
    // catalogue is not told: a test has to call load() or ensureLoaded() before it sees them.
    void cache(const QStringList &products, const QStringList &customers = {}, const QStringList &stock = {})
    {
        db::ReferenceData data;
        for (const QString &p : products) {
            const json::bj::value v = json::parse(p);
            // A product text without an id, or one that is no object, still needs a key for its
            // row. The number is the count of products queued before it, so a bad third row
            // becomes "bad-2". Customers and stock have no such fallback: their texts must be
            // objects with an id.
            const QString id = v.is_object() && v.as_object().contains("id")
                                   ? json::textForm(v.as_object().at("id"))
                                   : QStringLiteral("bad-%1").arg(data.products.size());
            data.products.push_back(db::CachedProductsCompanion::insert(id, p));
        }
        for (const QString &c : customers) {
            const QString id = json::textForm(json::parse(c).as_object().at("id"));
            data.customers.push_back(db::CachedCustomersCompanion::insert(id, c));
        }
        for (const QString &item : stock) {
            const QString id = json::textForm(json::parse(item).as_object().at("id"));
            data.stock.push_back(db::CachedStockCompanion::insert(id, item));
        }
        wait(db::ReferenceStore(db).replaceAll(data));
    }

    // The look-up gives a null pointer when no product carries the code. Turning that into "none"
    // lets a miss be compared like any id and keeps a failing test from reading through null.
    QString found(const QString &code) const
    {
        const Product *p = catalog.byScannedCode(code);
        return p ? p->id : QStringLiteral("none");
    }

    QStringList productIds() const
    {
        QStringList ids;
        for (const Product &p : catalog.products())
            ids << p.id;
        return ids;
    }

    // Rows staged, as a pull writes them as they come: (id, text) per table.
    int stage(const QList<std::pair<QString, QString>> &products, const QList<std::pair<QString, QString>> &customers,
              const QList<std::pair<QString, QString>> &stock)
    {
        db::ReferenceStore store(db);
        // The number names this staging. stage() hands it back uncommitted, so a test can start
        // something else before commitStaging() writes the rows to the real tables.
        const int staging = wait(store.startStaging());
        // The lambda holds the three lists by reference. That works because wait() finishes the
        // task within this statement, while the arguments are still alive.
        wait(store.stage(staging, [&](db::StagedRows &rows) {
            for (const auto &[id, json] : products)
                rows.add(db::ReferenceTable::Products, id.toStdString(), json.toStdString());
            for (const auto &[id, json] : customers)
                rows.add(db::ReferenceTable::Customers, id.toStdString(), json.toStdString());
            for (const auto &[id, json] : stock)
                rows.add(db::ReferenceTable::Stock, id.toStdString(), json.toStdString());
        }));
        return staging;
    }

    // Rows staged and committed.
    db::StagedChanges pull(const QList<std::pair<QString, QString>> &products,
                           const QList<std::pair<QString, QString>> &customers,
                           const QList<std::pair<QString, QString>> &stock)
    {
        // The returned changes say for each table whether it was written anew or which rows got a
        // new text. They are what followPull() takes to bring the catalogue up to date.
        const int staging = stage(products, customers, stock);
        return wait(db::ReferenceStore(db).commitStaging(staging));
    }

    QList<std::pair<QString, QString>> stored(db::ReferenceTable table)
    {
        QList<std::pair<QString, QString>> rows;
        // The rows come in the order the store reads them, which lets a test check order as well
        // as content. Each text arrives as a view of bytes, so it is copied into a QString inside
        // the callback. The first callback is given a number that is of no use here.
        wait(db::ReferenceStore(db).eachRow(
            table, [](qsizetype) {},
            [&rows](const QString &id, QByteArrayView json) {
                rows.push_back({id, QString::fromUtf8(json)});
            }));
        return rows;
    }

    QMap<QString, QString> storedProducts()
    {
        // A QMap sorts by id, so tests can compare keys() with a fixed list whatever order the
        // rows have in the table.
        QMap<QString, QString> rows;
        for (const db::CachedProduct &r : wait(db::ReferenceStore(db).products()))
            rows.insert(r.id, r.json);
        return rows;
    }
};

// Walks the list by its iterators, while idsByRow() goes through at(). Tests compare the two
// because a list made of blocks can get one right and the other wrong where a block ends or has
// gaps.
QStringList idsOf(const ProductList &list)
{
    QStringList ids;
    for (const Product &p : list)
        ids << p.id;
    return ids;
}

// The same list read row by row.
QStringList idsByRow(const ProductList &list)
{
    QStringList ids;
    for (qsizetype row = 0; row < list.size(); ++row)
        ids << list.at(row).id;
    return ids;
}

QString stockText(const char *id, const char *product, const char *branch, double quantity,
                  const char *variant = nullptr)
{
    // The variant brings its own quotes, so v1 becomes "v1" while no variant becomes a bare JSON
    // null and not the text "null". All five places are filled by one arg() call, so a filled-in
    // text is not searched for markers again.
    return QStringLiteral(R"({"id":"%1","productId":"%2","branchId":"%3","quantity":%4,"variantId":%5})")
        .arg(QLatin1String(id), QLatin1String(product), QLatin1String(branch), QString::number(quantity),
             variant ? QStringLiteral("\"%1\"").arg(QLatin1String(variant)) : QStringLiteral("null"));
}

using Rows = QList<std::pair<QString, QString>>;

// Makes the (id, text) pairs that stage() and pull() take, in the order of the texts. Each text
// must be an object with an id, even one that is meant to be unreadable as a stock item.
Rows rowsOf(const QStringList &texts)
{
    Rows rows;
    for (const QString &t : texts)
        rows.push_back({json::textForm(json::parse(t).as_object().at("id")), t});
    return rows;
}

QStringList names(const QList<Customer> &customers)
{
    QStringList out;
    for (const Customer &c : customers)
        out << c.name;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and once per data row where a slot of the same name
// ending in _data exists. The slots share no members, so they can be run alone or in another
// order.
class TestCatalog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadReadsBothTablesAndNotifiesTwice()
    {
        Shop s;
        // Both tables are given out of order on purpose, p2 before p1 and Kofi before ama, so that
        // sorting by id or by name during the load would show.
        s.cache({productText("p2"), productText("p1", R"("isIngredient":true)")},
                {R"({"id":"c2","name":"Kofi"})", R"({"id":"c1","name":"ama"})"});
        QList<bool> loadingSeen;
        // The flag is read inside the signal handler, so the test sees what a listener sees: true
        // at the first signal and false at the second. A flag cleared only after the last signal
        // would fail here.
        connect(&s.catalog, &CatalogProvider::changed, &s.catalog,
                [&] { loadingSeen << s.catalog.loading(); });
        wait(s.catalog.load());
        QCOMPARE(loadingSeen, (QList<bool>{true, false}));
        QCOMPARE(s.productIds(), (QStringList{"p2", "p1"})); // row order, ingredients kept
        QCOMPARE(names(s.catalog.customers()), (QStringList{"Kofi", "ama"}));
        QVERIFY(s.catalog.unreadableRows().isEmpty());
    }

    void unreadableRowsAreLeftOut()
    {
        Shop s;
        // Three kinds of bad row: a product without a SKU, a text that is an array, and a customer
        // without a name. Good rows stand behind them to show that reading goes on.
        s.cache({productText("p1"), R"({"id":"p2","name":"No SKU"})", R"([1,2])", productText("p3")},
                {R"({"id":"c1"})", R"({"id":"c2","name":"Esi"})"});
        wait(s.catalog.load());
        QVERIFY(!s.catalog.loading());
        QCOMPARE(s.productIds(), (QStringList{"p1", "p3"}));
        QCOMPARE(names(s.catalog.customers()), QStringList{"Esi"});
        // Products are reported before customers, each under its row's id. The array has no id of
        // its own and carries the key cache() made up: two products were queued before it, hence
        // "bad-2".
        QCOMPARE(s.catalog.unreadableRows(), (QStringList{"p2", "bad-2", "c1"}));
        QCOMPARE(s.found("sku-p3"), QStringLiteral("p3"));
    }

    // Unreadable rows on either side of a block's end: the rows after them
    // keep their order and every product its codes.
    void unreadableRowsAtBlockEnds()
    {
        Shop s;
        QStringList rows;
        QStringList expected;
        // Two full blocks and five rows of a third. With a capacity of C the bad rows are C-1, the
        // last of the first block, C, the first of the second, and 2C+1, the second of the third.
        const qsizetype n = 2 * ProductBlock::capacity + 5;
        const QList<qsizetype> bad{ProductBlock::capacity - 1, ProductBlock::capacity,
                                   2 * ProductBlock::capacity + 1};
        for (qsizetype i = 0; i < n; ++i) {
            const QString id = QStringLiteral("p%1").arg(i);
            if (bad.contains(i)) {
                // An object with nothing but an id is valid JSON but not a product, so the row is
                // left out and its id does not go into the expected list.
                rows << QStringLiteral(R"({"id":"%1"})").arg(id);
            } else {
                rows << productText(id);
                expected << id;
            }
        }
        s.cache(rows, {});
        wait(s.catalog.load());
        QCOMPARE(s.catalog.unreadableRows().size(), bad.size());
        const ProductList list = s.catalog.products();
        QCOMPARE(idsOf(list), expected);
        QCOMPARE(idsByRow(list), expected);
        // The middle one is the first product behind the gap. Rows C-1 and C are left out, so
        // place C-1 of the expected list holds p(C+1), whose code must lead to it although its row
        // and its place differ.
        for (const QString &id : {expected.first(), expected.at(ProductBlock::capacity - 1), expected.last()})
            QCOMPARE(s.found(QStringLiteral("sku-") + id), id);

        // Lists stay whole across a reload and a save, which copies one of the
        // load's blocks held by a list before changing it: the load's records
        // go only with the last block that holds them.
        wait(s.catalog.load());
        const ProductList reloaded = s.catalog.products();
        // p1 lies in the first block, which the reloaded list still holds. The save must therefore
        // copy that block and leave both older lists with the old name.
        wait(s.catalog.upsertProduct(test::objectFrom(
            productText("p1").replace(QStringLiteral("Product p1"), QStringLiteral("Renamed")))));
        QCOMPARE(idsOf(list), expected);
        QCOMPARE(list.at(1).name, QStringLiteral("Product p1"));
        QCOMPARE(idsOf(reloaded), expected);
        QCOMPARE(reloaded.at(1).name, QStringLiteral("Product p1"));
        // Looked up by id and not by row, because a saved product moves to the end of the list and
        // row 1 now holds another one.
        QCOMPARE(s.catalog.products().findId(QStringLiteral("p1"))->name, QStringLiteral("Renamed"));
        QCOMPARE(s.found(QStringLiteral("sku-") + expected.last()), expected.last());
    }

    // Rows are read as their stored bytes: texts beyond ASCII and escapes
    // come out as they went in.
    void textsBeyondAsciiLoadAsStored()
    {
        Shop s;
        // The brand is stored as plain UTF-8, including a character that takes two UTF-16 units.
        // The notes are stored with JSON escapes for a quote, a backslash and é, so both ways of
        // writing a text are read.
        s.cache({productText(
            "p1", QStringLiteral("\"brand\":\"Ɔdɔ ₵ 🙂\",\"notes\":\"a\\\"b\\\\c\\u00e9\""))});
        wait(s.catalog.load());
        QCOMPARE(s.catalog.products().size(), 1);
        QCOMPARE(*s.catalog.products().at(0).brand, QStringLiteral("Ɔdɔ ₵ 🙂"));
        QCOMPARE(*s.catalog.products().at(0).notes, QStringLiteral("a\"b\\cé"));
    }

    // The service keeps what it sends; a member nested 40 deep is valid JSON.
    void deeplyNestedRowsAreRead()
    {
        Shop s;
        // Forty opening brackets followed by forty closing ones make one array inside another,
        // forty deep. They stand within the product's own object, so the whole text is 41 levels
        // deep.
        const QString nested = QString(40, QLatin1Char('[')) + QString(40, QLatin1Char(']'));
        s.cache({productText("p1", QStringLiteral(R"("extra":)") + nested)});
        wait(s.catalog.load());
        QCOMPARE(s.productIds(), QStringList{"p1"});
        QVERIFY(s.catalog.unreadableRows().isEmpty());
    }

    // No rows is a normal state, not an error: the load ends, both lists are empty and a look-up
    // over the empty index is a plain miss.
    void emptyTablesGiveAnEmptyCatalogue()
    {
        Shop s;
        wait(s.catalog.load());
        QVERIFY(s.catalog.products().isEmpty());
        QVERIFY(s.catalog.customers().isEmpty());
        QCOMPARE(s.found("anything"), QStringLiteral("none"));
    }

    void failedReadStillEndsTheLoad()
    {
        Shop s;
        s.cache({productText("p1")});
        // The first load succeeds, so the catalogue has something to lose. The failing load that
        // follows must leave p1 in the list.
        wait(s.catalog.load());
        // Operations are counted from here. The first, the products' read, still succeeds, so the
        // load fails half-way and not at its start.
        s.db.failOperation(2); // the customers' read
        // Made after the good load, so the two signals counted belong to the failing one: one at
        // its start and one at its end. Without the second a listener would go on showing a load
        // in progress.
        QSignalSpy spy(&s.catalog, &CatalogProvider::changed);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, wait(s.catalog.load()));
        QVERIFY(!s.catalog.loading());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(s.productIds(), QStringList{"p1"});
    }

    // Each row gives a scanned code and the id of the product it must lead to, or "none". The
    // codes refer to the three products a, b and c that codeLookUp() caches.
    void codeLookUp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("product");
        const auto row = [](const char *name, const QString &code, const char *product) {
            QTest::newRow(name) << code << QString::fromLatin1(product);
        };
        // Product a stores "abc-1". Blanks and the tab around the scanned code are dropped and its
        // letters are folded, so "  ABC-1" with a tab behind it finds it; the next row folds the
        // other way.
        row("capitals and spaces find small letters", "  ABC-1\t", "a");
        row("small letters find capitals", "xyz-9", "a");
        row("sku", "sku-a", "a");
        row("eight characters", "AB12CD34", "a");
        row("three characters", "Q7Z", "a");
        row("only the tail differs", "abc-2", "none");
        // '{' is 0x7B and '[' is 0x5B, 0x20 apart just like a small letter and its capital.
        // Folding by that bit alone would make "a{1" match the stored "A[1". '`' (0x60) and '@'
        // (0x40) are such a pair too.
        row("brackets are not letters", "a{1", "none");
        row("bracket as stored", "A[1", "a");
        row("at sign is not a letter", "`x", "none");
        row("beyond ascii, either case", "ÉCLAIR", "a");
        // The stored barcode has U+00A0 on both sides and the scanned one has none, so the stored
        // codes must be trimmed as well, and of more than ASCII blanks.
        row("non-breaking spaces around", "NBSP-CODE", "a");
        // 70000 letters are more than a 16-bit length can count (65535). The next row scans one
        // letter fewer, which must miss, so a match on the beginning alone is not enough.
        row("a very long code", QString(70000, QLatin1Char('X')), "a");
        row("a prefix of the long code", QString(69999, QLatin1Char('x')), "none");
        // Product a stores an empty barcode. An empty scan must still find nothing, so blank codes
        // may not lead to a product.
        row("empty", "", "none");
        row("only spaces", "   ", "none");
        // Both a and b carry 600100, and the product that stands first in the list owns a shared
        // code.
        row("shared barcode: first in the list", "600100", "a");
        // SKUs and barcodes are looked up as one set of codes, and only list order decides between
        // them. The SKU of c is "B-CODE" but a, which comes earlier, has it as a barcode; in the
        // next row b's SKU wins over c's barcode in the same way.
        row("sku equal to an earlier barcode", "b-code", "a");
        row("barcode equal to an earlier sku", "sku-b", "b");
        row("second barcode of b", "b-own", "b");
        row("variant sku is no scan code", "shirt-l", "none");
        row("unknown", "0000", "none");
    }
    void codeLookUp()
    {
        QFETCH(QString, code);
        QFETCH(QString, product);
        Shop s;
        // Each chained arg() fills the lowest marker left, wherever it stands: both %1 take the
        // non-breaking space, then %2 the 70000 letters, and last %3 the code with the bracket.
        s.cache(
            {QStringLiteral(R"({"id":"a","sku":"SKU-A","name":"A","barcodes":["abc-1","XYZ-9","","600100",)"
                            R"("b-code","éclair","ab12cd34","q7z","%3","@x","%1nbsp-code%1","%2"]})")
                 .arg(QChar(0xA0))
                 .arg(QString(70000, QLatin1Char('x')))
                 .arg(QStringLiteral("A[1")), // a bracket in a raw string hides the class from moc
             R"({"id":"b","sku":"SKU-B","name":"B","barcodes":["600100","b-own"],
                     "variants":[{"id":"v1","productId":"b","sku":"SHIRT-L"}]})",
             R"({"id":"c","sku":"B-CODE","name":"C","barcodes":["sku-b"]})"});
        wait(s.catalog.load());
        QCOMPARE(s.found(code), product);
    }

    void upsertMovesTheProductToTheEnd()
    {
        Shop s;
        // Both products carry 600, so the owner of that code shows which of them stands first.
        const QString first = R"({"id":"p1","sku":"S1","name":"First","barcodes":["600"]})";
        const QString second = R"({"id":"p2","sku":"S2","name":"Second","barcodes":["600"]})";
        s.cache({first, second});
        wait(s.catalog.load());
        QCOMPARE(s.found("600"), QStringLiteral("p1"));

        QSignalSpy spy(&s.catalog, &CatalogProvider::changed);
        // p2 is last already. Saving it again leaves the order p1, p2, and p1 keeps the shared
        // code.
        wait(s.catalog.upsertProduct(test::objectFrom(second)));
        QCOMPARE(s.found("600"), QStringLiteral("p1"));
        const QString renamed = R"({"id":"p1","sku":"S1","name":"Renamed","barcodes":["600"]})";
        // Saving p1 puts it behind p2. The order is now p2, p1, so the shared code passes to p2
        // although neither product's codes were changed.
        wait(s.catalog.upsertProduct(test::objectFrom(renamed)));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(s.productIds(), (QStringList{"p2", "p1"}));
        QCOMPARE(s.found("600"), QStringLiteral("p2"));
        QCOMPARE(s.catalog.products().last().name, QStringLiteral("Renamed"));

        const QString added = R"({"id":"p3","sku":"S3","name":"New"})";
        wait(s.catalog.upsertProduct(test::objectFrom(added)));
        QCOMPARE(s.found("s3"), QStringLiteral("p3"));
        const QMap<QString, QString> rows = s.storedProducts();
        QCOMPARE(rows.keys(), (QStringList{"p1", "p2", "p3"}));
        // The row holds the saved object written out by toJsonText(), so the expected text is made
        // the same way and not taken from the literal above.
        QCOMPARE(rows.value("p1"), json::toJsonText(test::objectFrom(renamed)));
        QCOMPARE(rows.value("p3"), json::toJsonText(test::objectFrom(added)));

        // Not a product: nothing changes.
        QVERIFY_THROWS_EXCEPTION(FormatError,
                                 wait(s.catalog.upsertProduct(test::objectFrom(R"({"id":"p4"})"))));
        QCOMPARE(s.catalog.products().size(), 3);
    }

    // p1 is saved again with other codes; p2 shares one of its old ones.
    void upsertReplacesTheCodes_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("product");
        // Drops 111 and 222 and keeps the SKU sent as "S1", where the cached one is compared
        // below. The new barcode has blanks around it and an accented letter, so the save must
        // prepare codes just as a load does.
        const QString barcodes = R"({"id":"p1","sku":"S1","name":"P1","barcodes":["444"," Nouvé-5 "]})";
        // The other save changes the SKU from SHIRT to TEE, keeps 111, drops 222 and swaps the
        // variant. Variant SKUs lead to no product before or after, so both of their rows expect
        // "none".
        const QString variants = R"({"id":"p1","sku":"TEE","name":"P1","barcodes":["111"],)"
                                 R"("variants":[{"id":"v2","productId":"p1","sku":"TEE-S"}]})";
        // The code is read as UTF-8 because one of them holds É; read as Latin-1 its two bytes
        // would become two letters and the look-up would miss.
        const auto row = [](const char *name, const QString &saved, const char *code, const char *product) {
            QTest::newRow(name) << saved << QString::fromUtf8(code) << QString::fromLatin1(product);
        };
        row("old barcode", barcodes, "111", "none");
        row("old barcode shared: the next carrier owns it", barcodes, "222", "p2");
        row("new barcode", barcodes, "444", "p1");
        row("new barcode beyond ascii", barcodes, "NOUVÉ-5", "p1");
        row("kept sku", barcodes, "s1", "p1");
        row("other product untouched", barcodes, "333", "p2");
        row("old sku", variants, "shirt", "none");
        row("new sku", variants, "tee", "p1");
        row("kept barcode", variants, "111", "p1");
        row("old variant sku", variants, "shirt-s", "none");
        row("new variant sku", variants, "tee-s", "none");
        row("dropped barcode shared", variants, "222", "p2");
    }
    void upsertReplacesTheCodes()
    {
        QFETCH(QString, saved);
        QFETCH(QString, code);
        QFETCH(QString, product);
        Shop s;
        s.cache({R"({"id":"p1","sku":"SHIRT","name":"P1","barcodes":["111","222"],)"
                 R"("variants":[{"id":"v1","productId":"p1","sku":"SHIRT-S"}]})",
                 R"({"id":"p2","sku":"S2","name":"P2","barcodes":["222","333"]})"});
        wait(s.catalog.load());
        // Checked before the save, since the row that expects p2 for 222 proves a handover only if
        // p1 owned the code until then.
        QCOMPARE(s.found("222"), QStringLiteral("p1"));
        wait(s.catalog.upsertProduct(test::objectFrom(saved)));
        QCOMPARE(s.found(code), product);
    }

    // Many saves over few, shared codes (long runs in the table, owners
    // handed on, the slots packed again) against a walk of the list. The
    // first list repeats some ids: a save replaces every product of its id.
    void indexFollowsManySaves()
    {
        // A fixed seed, and plain remainders in place of the library's distributions, give the
        // same numbers on each run, so a failure can be repeated.
        std::mt19937 rng(11);
        const QStringList pool = [] {
            QStringList codes;
            // Sixty codes for up to 200 ids, so many products share one. Every seventh, from 0 to
            // 56, has letters beyond ASCII, which takes nine codes down that path of the folding.
            for (int i = 0; i < 60; ++i)
                codes << (i % 7 == 0 ? QStringLiteral("Ünï-%1") : QStringLiteral("Code-%1")).arg(i);
            return codes;
        }();
        const auto randomProduct = [&](int id) {
            Product p = test::product(QStringLiteral("p%1").arg(id));
            p.sku = pool.at(int(rng() % pool.size()));
            // None to three barcodes beside the SKU, written in capitals or with a blank in front.
            // Look-ups must ignore both differences, and a product may draw the same code twice.
            for (unsigned n = rng() % 4; n > 0; --n) {
                const QString code = pool.at(int(rng() % pool.size()));
                p.barcodes << (rng() % 2 ? code.toUpper() : QLatin1Char(' ') + code);
            }
            return p;
        };
        QList<Product> products;
        // 150 products over 120 ids, so p0 to p29 each stand in the list twice. The size checked
        // next counts products, not ids, and is therefore 150.
        for (int i = 0; i < 150; ++i)
            products << randomProduct(i % 120);
        CodeIndex index(products);
        QCOMPARE(index.size(), 150);
        // The rule for owning a code in its simplest form: walk the list from the front and take
        // the first product that has it as barcode or SKU, trimmed and in small letters. It is
        // slow but keeps no state that could go wrong along with the index.
        const auto owner = [](const QList<Product> &list, const QString &code) {
            const QString wanted = code.toLower();
            for (const Product &p : list) {
                for (const QString &c : p.barcodes + QStringList{p.sku}) {
                    if (c.trimmed().toLower() == wanted)
                        return p.id;
                }
            }
            return QStringLiteral("none");
        };
        for (int save = 1; save <= 1000; ++save) {
            // Ids run to p199 while the first list stops at p119, so some saves add a product and
            // others replace one.
            const Product saved = randomProduct(int(rng() % 200));
            // The id drawn may not be in the index, so the result is left unchecked. Removals
            // empty slots in the middle of the list and force shared codes on to their next owner.
            if (save % 7 == 0)
                index.remove(QStringLiteral("p%1").arg(rng() % 200));
            index.upsert(saved);
            // The full comparison is slow, so it is made after every fifth save, 200 times in all.
            // The saves in between let changes pile up.
            if (save % 5 != 0)
                continue;
            const ProductList snapshot = index.products();
            QCOMPARE(idsByRow(snapshot), idsOf(snapshot));
            const QList<Product> list = snapshot;
            QCOMPARE(list.size(), index.size());
            // Exactly one product has the saved id afterwards, even if the first list held it
            // twice.
            QCOMPARE(
                std::count_if(list.begin(), list.end(), [&](const Product &p) { return p.id == saved.id; }),
                1);
            for (const QString &code : pool) {
                const Product *found = index.productOf(code);
                QCOMPARE(found ? found->id : QStringLiteral("none"), owner(list, code));
            }
            // By id: the first of that id in list order (the snapshot shares the index's records).
            for (int id = 0; id < 200; ++id) {
                const QString wanted = QStringLiteral("p%1").arg(id);
                // Pointers are compared: for an id that is present both must lead to the same
                // record, and for one that is absent both must be null.
                QCOMPARE(index.byId(wanted), snapshot.findId(wanted));
            }
            QVERIFY(!index.byId(u"P1")); // ids are exact
        }
    }

    // The id table's erase pulls later entries back rather than leaving
    // markers; a dozen ids in its smallest table wrap past its end at every
    // rotation, so each erase order is checked against a plain hash.
    void idTableFollowsAHash_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("twelve in the smallest table") << QStringLiteral("a b c d e f g h i j k l").split(u' ');
        // Ids are compared exactly, unlike codes: these differ only in case or in a blank, and the
        // empty id is a key like any other.
        QTest::newRow("case and blanks count") << QStringList{QStringLiteral("p1"), QStringLiteral("P1"), QStringLiteral("p1 "), QStringLiteral(" p1"),
                                                            QString()};
    }
    void idTableFollowsAHash()
    {
        QFETCH(QStringList, ids);
        // The table is given slot numbers and asks idOf for the id behind a number whenever it
        // must compare. This list only grows within a rotation, so a number keeps its id even
        // after that id was erased.
        QStringList idsOfSlots; // a slot's id, as the index tells the table
        const auto idOf = [&](catalog::ProductCode s) { return QStringView(idsOfSlots[s]); };
        for (int rotation = 0; rotation < ids.size(); ++rotation) {
            catalog::IdTable table;
            QHash<QString, catalog::ProductCode> expected;
            idsOfSlots.clear();
            const auto enter = [&](const QString &id) {
                // The id is appended first, so that idOf can answer for the new number as soon as
                // the table asks.
                idsOfSlots << id;
                const auto code = catalog::ProductCode(idsOfSlots.size() - 1);
                // insert() tells whether the id was new. The hash is asked before it takes the id
                // itself, or the two answers would not match.
                QCOMPARE(table.insert(id, code, idOf), !expected.contains(id));
                expected.insert(id, code);
            };
            const auto agrees = [&] {
                QCOMPARE(table.size(), expected.size());
                // All ids are looked up, also those erased by now. An erase that broke a run of
                // entries would show as another id that can no longer be found.
                for (const QString &id : ids) {
                    const catalog::ProductCode *found = table.find(id, idOf);
                    QCOMPARE(found ? std::optional(*found) : std::nullopt,
                             expected.contains(id) ? std::optional(expected.value(id)) : std::nullopt);
                }
            };
            for (const QString &id : ids)
                enter(id);
            agrees();
            for (int i = 0; i < ids.size(); ++i) {
                // Starts at a different id in each rotation and goes round. With the twelve
                // letters, rotation 3 erases d to l and then a to c.
                const QString &id = ids[(rotation + i) % ids.size()];
                QVERIFY(table.erase(id, idOf));
                // A second erase of the same id finds nothing and must say so.
                QVERIFY(!table.erase(id, idOf));
                expected.remove(id);
                agrees();
                // Every second id returns under a fresh number; the first of the twelve to do so
                // gets 12, since 0 to 11 are used. The table must give that new number and not the
                // old one. Six of the twelve ids are left at the end.
                if (i % 2 == 1)
                    enter(id); // back in, at a new slot
                agrees();
            }
            catalog::IdTable taken = std::move(table);
            QCOMPARE(taken.size(), expected.size());
            QCOMPARE(table.size(), 0); // NOLINT(bugprone-use-after-move): a moved-from table is empty
            QVERIFY(!table.find(ids.first(), idOf));
        }
    }

    void loadOvertakenByASavedProductKeepsIt()
    {
        Shop s;
        s.cache({R"({"id":"p1","sku":"S1","name":"Old","barcodes":["600"]})", productText("p2")});
        // Records the flag at each signal. How many signals two overlapping operations send is
        // left open; only the last must say that loading is over.
        QList<bool> loadingSeen;
        connect(&s.catalog, &CatalogProvider::changed, &s.catalog,
                [&] { loadingSeen << s.catalog.loading(); });
        // The load's read is queued before the save's write, so its rows are older.
        QCoro::Task<> loading = s.catalog.load();
        wait(s.catalog.upsertProduct(
            test::objectFrom(R"({"id":"p1","sku":"S1","name":"New","barcodes":["600"]})")));
        // Awaited only after the save has finished. p2 can come from the load alone, so two
        // products and the name New show that the load's rows were taken in without putting the
        // older p1 back.
        wait(std::move(loading));
        QCOMPARE(s.catalog.products().size(), 2);
        QCOMPARE(s.catalog.byScannedCode(u"600")->name, QStringLiteral("New"));
        QVERIFY(!s.catalog.loading());
        QCOMPARE(loadingSeen.last(), false);
    }

    // A snapshot is the list as it was: saves and removals after it leave it
    // alone, and the blocks they did not touch are shared, not copied.
    void snapshotsStayAndShareWhatDidNotChange()
    {
        // Enough products to fill more than one block, so the test can change the first and see
        // that the second is left alone.
        QList<Product> products;
        for (int i = 0; i < 3000; ++i)
            products << test::product(QStringLiteral("p%1").arg(i));
        CodeIndex index(products);
        const ProductList before = index.products();
        QVERIFY(before.sharesWith(index.products())); // taking one again costs nothing
        QCOMPARE(before.size(), 3000);

        Product renamed = test::product(QStringLiteral("p5"));
        renamed.name = QStringLiteral("Renamed");
        // Replacing p5 empties its place and puts the new record at the end; nothing is changed
        // where it stood.
        index.upsert(renamed);
        QVERIFY(index.remove(QStringLiteral("p500")));
        QVERIFY(!index.remove(QStringLiteral("p500")));
        const ProductList after = index.products();

        QCOMPARE(before.at(5).id, QStringLiteral("p5"));
        QCOMPARE(before.at(5).name, products.at(5).name);
        QCOMPARE(before.at(500).id, QStringLiteral("p500"));
        QStringList ids;
        for (const Product &p : products)
            ids << p.id;
        QCOMPARE(idsOf(before), ids);
        QCOMPARE(idsByRow(before), ids);
        // 3000 products less p500. p5 only moved, so it does not change the count.
        QCOMPARE(after.size(), 2999);
        QCOMPARE(after.last().name, QStringLiteral("Renamed"));
        QCOMPARE(after.at(5).id, QStringLiteral("p6"));
        // Two places before it are gone, those of p5 and p500, so p501 stands at 501 - 2 = 499.
        // p6, with only p5 gone before it, stands at 5.
        QCOMPARE(after.at(499).id, QStringLiteral("p501"));
        QCOMPARE(idsByRow(after), idsOf(after));
        QVERIFY(!after.findId(QStringLiteral("p500")));
        QCOMPARE(after.findId(QStringLiteral("p5"))->name, QStringLiteral("Renamed"));
        QCOMPARE(index.productOf(u"sku-p5")->name, QStringLiteral("Renamed"));
        QVERIFY(!index.productOf(u"sku-p500"));
        // The second block was left alone: both lists hold the same record.
        QCOMPARE(&after.at(1498), &before.at(1500));
        // Row 4 is p4 in both lists, but at two addresses. If they were the same record, emptying
        // the slot of p5 would have changed the block the older list still reads.
        QVERIFY(&after.at(4) != &before.at(4)); // the first was copied before its slot was emptied
    }

    // The back office's saves reach the list, the index and the table at
    // once; a list with one bad object changes nothing.
    void upsertAndRemoveKeepListIndexAndTable()
    {
        Shop s;
        s.cache({productText("p1"), productText("p2"), productText("p3")});
        wait(s.catalog.load());
        QSignalSpy spy(&s.catalog, &CatalogProvider::changed);
        const QString costed = R"({"id":"p2","sku":"S2","name":"P2","costPrice":7.5,"minLevel":3,)"
                               R"("reorderQty":12,"supplierName":"Kasapreko","trackSerial":true})";
        const QString added = R"({"id":"p4","sku":"S4","name":"Salt","isIngredient":true})";
        // Two products in one call give one signal. p2 leaves its place and goes to the end, and
        // the new p4 follows it, in the order of the call.
        wait(s.catalog.upsert({test::objectFrom(costed), test::objectFrom(added)}));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(s.productIds(), (QStringList{"p1", "p3", "p2", "p4"}));
        const Product *p2 = s.catalog.productWithId(u"p2");
        QVERIFY(p2);
        QCOMPARE(p2->costPrice, 7.5);
        QCOMPARE(p2->minLevel, 3.0);
        QCOMPARE(p2->reorderQty, 12.0);
        QCOMPARE(*p2->supplierName, QStringLiteral("Kasapreko"));
        QVERIFY(p2->trackSerial);
        QCOMPARE(s.found("s4"), QStringLiteral("p4"));
        QCOMPARE(s.storedProducts().value("p2"), json::toJsonText(test::objectFrom(costed)));

        // An id that no product has is passed over and does not stop the removal of the others.
        wait(s.catalog.remove({QStringLiteral("p1"), QStringLiteral("unknown")}));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(s.productIds(), (QStringList{"p3", "p2", "p4"}));
        QCOMPARE(s.found("sku-p1"), QStringLiteral("none"));
        QCOMPARE(s.storedProducts().keys(), (QStringList{"p2", "p3", "p4"}));

        // p5 is a good product and comes first, yet it must not be kept: the objects are all read
        // before the list or the table is touched, so the error from p6 leaves no half-done save.
        QVERIFY_THROWS_EXCEPTION(FormatError, wait(s.catalog.upsert({test::objectFrom(productText("p5")),
                                                                      test::objectFrom(R"({"id":"p6"})")})));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(s.productIds(), (QStringList{"p3", "p2", "p4"}));

        // What a reload reads is what the list held.
        wait(s.catalog.load());
        QCOMPARE(s.catalog.productWithId(u"p2")->costPrice, 7.5);
        // A reload takes the order of the table's rows, which need not be the order the saves gave
        // the list. Sorting leaves only the question of which products are there.
        QStringList reloaded = s.productIds();
        reloaded.sort();
        QCOMPARE(reloaded, (QStringList{"p2", "p3", "p4"}));
    }

    // What is on hand at each location, a product's variants added up.
    void stockOnHandFollowsLoadAndChanges()
    {
        Shop s;
        // s1 and s2 are the same product at the same branch, one of them for a variant. The last
        // item has neither branch nor quantity and must be reported as unreadable.
        s.cache({productText("p1"), productText("p2")}, {},
                {stockText("s1", "p1", "b1", 4), stockText("s2", "p1", "b1", 2.5, "v1"),
                 stockText("s3", "p1", "b2", -1), stockText("s4", "p2", "b1", 0),
                 R"({"id":"bad","productId":"p2"})"});
        QVERIFY(!s.catalog.loaded());
        wait(s.catalog.ensureLoaded());
        QVERIFY(s.catalog.loaded());
        // 4 of the plain product and 2.5 of its variant make 6.5.
        QCOMPARE(s.catalog.onHand("p1", "b1"), std::optional<double>(6.5));
        QCOMPARE(s.catalog.onHand("p1", "b2"), std::optional<double>(-1));
        // A count of zero is an answer, while a branch without any stock item gives no value.
        // Callers can tell "none left" from "not kept here", and a negative count is passed on as
        // it is.
        QCOMPARE(s.catalog.onHand("p2", "b1"), std::optional<double>(0));
        QCOMPARE(s.catalog.onHand("p2", "b2"), std::nullopt);
        QCOMPARE(s.catalog.stockItems().size(), 4);
        QCOMPARE(*s.catalog.stockItems().at(1).variantId, QStringLiteral("v1"));
        QVERIFY(s.catalog.unreadableRows().contains(QStringLiteral("bad")));

        // s2 is replaced, not added to: its 2.5 goes and 10 comes, so the branch has 4 + 10 = 14.
        // s5 is new and opens a location p2 did not have.
        wait(s.catalog.upsertStock({test::objectFrom(stockText("s2", "p1", "b1", 10, "v1")),
                                    test::objectFrom(stockText("s5", "p2", "b2", 3))}));
        QCOMPARE(s.catalog.onHand("p1", "b1"), std::optional<double>(14));
        QCOMPARE(s.catalog.onHand("p2", "b2"), std::optional<double>(3));
        QVERIFY_THROWS_EXCEPTION(FormatError,
                                 wait(s.catalog.upsertStock({test::objectFrom(R"({"id":"s6"})")})));
        QCOMPARE(s.catalog.stockItems().size(), 5);

        // The rows were written: a reload, and a new catalogue, read the same.
        wait(s.catalog.load());
        QCOMPARE(s.catalog.onHand("p1", "b1"), std::optional<double>(14));
        // A second provider starts with nothing in memory, so what it finds can only come from the
        // database.
        CatalogProvider fresh(s.db);
        wait(fresh.ensureLoaded());
        QCOMPARE(fresh.onHand("p2", "b2"), std::optional<double>(3));
        QCOMPARE(fresh.stockItems().size(), 5);
    }

    // A pull that brings a table's own ids in its own order changes only the
    // texts that differ, in place; anything else writes the table anew. Either
    // way the table ends as the pull had it.
    void pullWritesOnlyWhatChanged_data()
    {
        QTest::addColumn<QStringList>("pulled");
        QTest::addColumn<bool>("afterADelete");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QStringList>("changedIds");
        // These three texts must stay equal to the ones pullWritesOnlyWhatChanged() puts in the
        // table, or the row "same" would no longer be the same.
        const QString s1 = stockText("s1", "p1", "b1", 4), s2 = stockText("s2", "p1", "b2", 1),
                      s3 = stockText("s3", "p2", "b1", 0);
        QTest::newRow("same") << QStringList{s1, s2, s3} << false << false << QStringList{};
        QTest::newRow("texts changed") << QStringList{s1, stockText("s2", "p1", "b2", 7), stockText("s3", "p2", "b1", 2)}
                                       << false << false << QStringList{"s2", "s3"};
        // From here on the ids or their places differ from the table's, so the whole table is
        // written anew. The change then names no single rows, hence the empty id lists.
        QTest::newRow("added") << QStringList{s1, s2, s3, stockText("s4", "p2", "b2", 1)} << false << true
                               << QStringList{};
        QTest::newRow("taken out") << QStringList{s1, s3} << false << true << QStringList{};
        QTest::newRow("moved") << QStringList{s1, s3, s2} << false << true << QStringList{};
        QTest::newRow("other id in a place")
            << QStringList{s1, stockText("s9", "p1", "b2", 1), s3} << false << true << QStringList{};
        // The table's rows no longer sit at their places' rowids.
        QTest::newRow("same rows after a delete") << QStringList{s1, s3} << true << true << QStringList{};
        // Ids and order match the table, but s4 to s505 have quantity 1 where the table has 0.
        // With 502 texts to change, writing the table anew is expected instead of changing it in
        // place.
        QStringList many{s1, s2, s3};
        for (int i = 4; i <= 505; ++i)
            many << stockText(qPrintable(QStringLiteral("s%1").arg(i)), "p2", "b2", 1);
        QTest::newRow("many texts changed") << many << false << true << QStringList{};
    }

    void pullWritesOnlyWhatChanged()
    {
        QFETCH(QStringList, pulled);
        QFETCH(bool, afterADelete);
        QFETCH(bool, replaced);
        QFETCH(QStringList, changedIds);
        Shop s;
        QStringList held{stockText("s1", "p1", "b1", 4), stockText("s2", "p1", "b2", 1),
                         stockText("s3", "p2", "b1", 0)};
        // Only the large case has this many rows. Its table gets the same ids with another
        // quantity, so the texts differ and nothing else does.
        if (pulled.size() > 500) {
            for (int i = 4; i <= 505; ++i)
                held << stockText(qPrintable(QStringLiteral("s%1").arg(i)), "p2", "b2", 0);
        }
        s.cache({productText("p1"), productText("p2")}, {}, held);
        // Takes s2 out directly, which leaves s1 and s3: just what this case pulls. Only the gap
        // left by the delete makes the table be written anew.
        if (afterADelete)
            wait(db::ReferenceStore(s.db).writeRows(db::ReferenceTable::Stock, {}, {QStringLiteral("s2")}));

        const db::StagedChanges changes = s.pull(rowsOf({productText("p1"), productText("p2")}), {}, rowsOf(pulled));
        QVERIFY(changes.products.unchanged());
        QVERIFY(changes.customers.unchanged());
        QCOMPARE(changes.stock.replaced, replaced);
        QStringList ids;
        // Each changed row carries the pulled text, which is what a catalogue needs to follow the
        // change.
        for (const auto &[id, json] : changes.stock.rows) {
            ids << id;
            QVERIFY(pulled.contains(json));
        }
        QCOMPARE(ids, changedIds);
        // Whichever way was taken, ids, texts and order must equal the pull. The products' table,
        // pulled without a change, must still hold what it held.
        QCOMPARE(s.stored(db::ReferenceTable::Stock), rowsOf(pulled));
        QCOMPARE(s.stored(db::ReferenceTable::Products), rowsOf({productText("p1"), productText("p2")}));
    }

    // The catalogue follows a pull: stock items and customers changed in
    // place are put in place without reading the tables again; what else
    // changed is read again. A product's text changed behind the catalogue's
    // back shows whether the tables were read again.
    void catalogueFollowsAPull_data()
    {
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("stock");
        QTest::addColumn<bool>("tillMadeCustomer");
        QTest::addColumn<bool>("readAgain");
        QTest::addColumn<double>("onHandP1");
        QTest::addColumn<QStringList>("customerNames");
        const QString c1 = R"({"id":"c1","name":"kofi"})", c2 = R"({"id":"c2","name":"Ama"})";
        // p2 has two items at one branch with quantities that binary fractions cannot hold
        // exactly, so the sum depends on how it was reached.
        const QString s1 = stockText("s1", "p1", "b1", 4), s2 = stockText("s2", "p2", "b1", 0.3),
                      s3 = stockText("s3", "p2", "b1", 0.6);
        QTest::newRow("nothing") << QStringList{c1, c2} << QStringList{s1, s2, s3} << false << false << 4.0
                                 << QStringList{"kofi", "Ama"};
        QTest::newRow("stock in place") << QStringList{c1, c2}
                                        << QStringList{stockText("s1", "p1", "b1", 3), s2, s3} << false << false
                                        << 3.0 << QStringList{"kofi", "Ama"};
        // Taking 0.3 off 0.3 + 0.6 and adding 0.1 is not what 0.1 + 0.6 makes.
        QTest::newRow("fractions in place") << QStringList{c1, c2}
                                            << QStringList{s1, stockText("s2", "p2", "b1", 0.1), s3} << false
                                            << false << 4.0 << QStringList{"kofi", "Ama"};
        QTest::newRow("customer in place")
            << QStringList{c1, R"({"id":"c2","name":"Ama Owusu"})"} << QStringList{s1, s2, s3} << false << false
            << 4.0 << QStringList{"kofi", "Ama Owusu"};
        // Adding a customer at the till sorts the list by name, so its rows no longer stand as in
        // the table and a change by place cannot be applied. The tables are read again, and the
        // customer held only in memory is gone.
        QTest::newRow("customer in place, list sorted at the till")
            << QStringList{c1, R"({"id":"c2","name":"Ama Owusu"})"} << QStringList{s1, s2, s3} << true << true
            << 4.0 << QStringList{"kofi", "Ama Owusu"};
        // Only stock changed: the customer made at the till stays.
        QTest::newRow("stock in place, list sorted at the till")
            << QStringList{c1, c2} << QStringList{stockText("s1", "p1", "b1", 3), s2, s3} << true << false << 3.0
            << QStringList{"Ama", "Bisi", "kofi"};
        // An added item makes the stock table be written anew, so it is read again: 4 + 2 gives 6.
        QTest::newRow("stock added") << QStringList{c1, c2}
                                     << QStringList{s1, s2, s3, stockText("s4", "p1", "b1", 2)} << false << true
                                     << 6.0 << QStringList{"kofi", "Ama"};
        // The new text of s1 keeps its place but is no stock item, so it cannot be put in place.
        // After the new read p1 has no item at b1, and the test's default makes that 0.
        QTest::newRow("stock unreadable") << QStringList{c1, c2} << QStringList{R"({"id":"s1"})", s2, s3} << false
                                          << true << 0.0 << QStringList{"kofi", "Ama"};
    }

    void catalogueFollowsAPull()
    {
        QFETCH(QStringList, customers);
        QFETCH(QStringList, stock);
        QFETCH(bool, tillMadeCustomer);
        QFETCH(bool, readAgain);
        QFETCH(double, onHandP1);
        QFETCH(QStringList, customerNames);
        Shop s;
        const QStringList products{productText("p1"), productText("p2")};
        s.cache(products, {R"({"id":"c1","name":"kofi"})", R"({"id":"c2","name":"Ama"})"},
                {stockText("s1", "p1", "b1", 4), stockText("s2", "p2", "b1", 0.3), stockText("s3", "p2", "b1", 0.6)});
        wait(s.catalog.load());
        if (tillMadeCustomer) {
            s.catalog.addCustomer(customer("c3", "Bisi")); // memory only: gone once read again
        }
        // The new name goes straight into the table, and the pull below carries it too, so the
        // pull finds the products unchanged. The catalogue shows the new name only if it reads the
        // table again.
        const QString renamed = productText("p1").replace(QStringLiteral("Product p1"), QStringLiteral("Renamed"));
        wait(db::ReferenceStore(s.db).writeRows(db::ReferenceTable::Products, {{QStringLiteral("p1"), renamed}}, {}));

        QSignalSpy changed(&s.catalog, &CatalogProvider::changed);
        const db::StagedChanges changes = s.pull(rowsOf({renamed, products.at(1)}), rowsOf(customers), rowsOf(stock));
        QVERIFY(changes.products.unchanged());
        wait(s.catalog.followPull(changes));
        QCOMPARE(s.catalog.productWithId(u"p1")->name,
                 readAgain ? QStringLiteral("Renamed") : QStringLiteral("Product p1"));
        QCOMPARE(s.catalog.onHand("p1", "b1").value_or(0), onHandP1);
        QCOMPARE(names(s.catalog.customers()), customerNames);
        // A pull that changed nothing sends no signal; one that changed anything sends at least
        // one.
        QCOMPARE(changed.isEmpty(), changes.unchanged());
        QVERIFY(!s.catalog.loading());
        // What was put in place is what a catalogue read from the tables holds.
        CatalogProvider fresh(s.db);
        wait(fresh.load());
        QCOMPARE(fresh.stockItems(), s.catalog.stockItems());
        QVERIFY(fresh.onHand("p2", "b1") == s.catalog.onHand("p2", "b1")); // to the last bit
        // Left out when a customer was added at the till, since that one is in no table and the
        // fresh catalogue cannot know it.
        if (!tillMadeCustomer)
            QCOMPARE(names(fresh.customers()), names(s.catalog.customers()));
    }

    // What else reached the catalogue around a landing is kept: a load that
    // read the tables before the pull wrote them is done again, a stock item
    // the back office saved after the pull keeps its text, and of two
    // landings at once the later does not put back what the earlier changed;
    // after a landing that could not be followed, the next one reads all.
    void landingAmidOtherChanges_data()
    {
        QTest::addColumn<QString>("amid");
        QTest::newRow("during the first load") << "load";
        QTest::newRow("saved after the pull") << "saved";
        QTest::newRow("two at once") << "overlap";
        QTest::newRow("after a follow that failed") << "failed";
    }

    void landingAmidOtherChanges()
    {
        QFETCH(QString, amid);
        Shop s;
        const QStringList products{productText("p1"), productText("p2")};
        const QString s1 = stockText("s1", "p1", "b1", 4), s2 = stockText("s2", "p2", "b1", 1);
        s.cache(products, {}, {s1, s2});
        db::ReferenceStore store(s.db);
        const QString renamed = productText("p1").replace(QStringLiteral("Product p1"), QStringLiteral("Renamed"));
        std::optional<QCoro::Task<>> firstLoad;
        const QList<std::pair<QString, QString>> pulledStock = rowsOf({stockText("s1", "p1", "b1", 3), s2});
        db::StagedChanges first;
        if (amid == QLatin1String("load")) {
            // Staged before the load starts, so that only the commit falls into the middle of the
            // load.
            const int staging = s.stage(rowsOf({renamed, products.at(1)}), {}, pulledStock);
            firstLoad.emplace(s.catalog.load());
            // Written once the load read the products: it holds the old name.
            first = wait(store.commitStaging(staging));
            QVERIFY(s.catalog.loading());
        } else {
            wait(s.catalog.load());
            // In the other cases the catalogue is loaded first and knows s1 with 4, while the
            // table has 3 after the pull.
            first = s.pull(rowsOf(products), {}, pulledStock);
        }
        if (amid == QLatin1String("saved")) {
            const json::bj::value saved = json::parse(stockText("s1", "p1", "b1", 9));
            // The save writes 9 over the pulled 3. The changes in hand still speak of s1 with 3,
            // so following them must not bring that text back.
            wait(s.catalog.upsertStock({saved.as_object()}));
        }
        if (amid == QLatin1String("failed")) {
            s.db.failOperation(1); // the read of the changed texts
            QVERIFY_THROWS_EXCEPTION(DatabaseError, wait(s.catalog.followPull(first)));
            // The second pull finds s1 at 3 in the table and so names only s2 as changed. The
            // catalogue missed s1 when the first follow failed, so applying these changes alone
            // would leave it at 4.
            first = s.pull(rowsOf(products), {},
                           rowsOf({stockText("s1", "p1", "b1", 3), stockText("s2", "p2", "b1", 5)}));
        }
        if (amid == QLatin1String("overlap")) {
            const db::StagedChanges second = s.pull(
                rowsOf(products), {}, rowsOf({stockText("s1", "p1", "b1", 3), stockText("s2", "p2", "b1", 5)}));
            // Started but not awaited, so both are under way together. The first brings s1 to 3
            // and the second s2 to 5, and the end state must have both.
            QCoro::Task<> earlier = s.catalog.followPull(first);
            wait(s.catalog.followPull(second));
            wait(std::move(earlier));
        } else {
            wait(s.catalog.followPull(first));
        }
        if (firstLoad) {
            // The first load's own task must also end well, although the landing made its rows out
            // of date.
            wait(std::move(*firstLoad));
            QVERIFY(s.catalog.loaded()); // for the one who started it
        }
        QVERIFY(!s.catalog.loading());
        CatalogProvider fresh(s.db);
        wait(fresh.load());
        // The same end holds for all four cases: the catalogue equals what the tables now give,
        // whatever order the operations finished in.
        QCOMPARE(s.catalog.stockItems(), fresh.stockItems());
        QCOMPARE(s.catalog.productWithId(u"p1")->name, fresh.productWithId(u"p1")->name);
        const double s1Now = amid == QLatin1String("saved") ? 9 : 3;
        QCOMPARE(s.catalog.onHand("p1", "b1").value_or(-1), s1Now);
    }

    // A loaded stock item keeps no copy of its product's id and name, nor of
    // a branch id another item carries; what differs stays its own.
    void stockItemsShareTheTextsTheyRepeat()
    {
        Shop s;
        // Each item repeats its product's name, as %3. s1 and s3 repeat the name p1 has now, while
        // s2 brings an older one that must not be replaced by the product's.
        const QString item =
            QStringLiteral(R"({"id":"%1","productId":"%2","branchId":"b1","quantity":1,"product":{"name":"%3"}})");
        s.cache({productText("p1"), productText("p2")}, {},
                {item.arg("s1", "p1", "Product p1"), item.arg("s2", "p2", "Old name"),
                 item.arg("s3", "p1", "Product p1")});
        wait(s.catalog.load());
        const QList<StockItem> &items = s.catalog.stockItems();
        const Product *p1 = s.catalog.productWithId(u"p1");
        // Equal addresses from constData() mean that two strings share one buffer, which comparing
        // the texts would not show.
        QCOMPARE(items.at(0).productId.constData(), p1->id.constData());
        QCOMPARE(items.at(2).productName.constData(), p1->name.constData());
        QCOMPARE(items.at(1).productName, QStringLiteral("Old name"));
        QCOMPARE(items.at(1).productId, QStringLiteral("p2"));
        QCOMPARE(items.at(2).branchId.constData(), items.at(0).branchId.constData());
        QCOMPARE(s.catalog.onHand("p1", "b1"), std::optional<double>(2));

        // The same items read afresh take the held ids and equal variant
        // texts; a variant that differs keeps its own.
        const QString variant = QStringLiteral(
            R"({"id":"%1","productId":"p1","branchId":"b1","quantity":1,"variantId":"%2","variant":{"size":"S"}})");
        s.cache({productText("p1")}, {}, {variant.arg("s4", "v1")});
        wait(s.catalog.load());
        // s4 comes with another variant id than the held one, and s5 is not held at all. Both are
        // parsed anew, so each text starts with a buffer of its own.
        QList<StockItem> fresh{StockItem::fromJson(json::parse(variant.arg("s4", "v2")).as_object()),
                               StockItem::fromJson(json::parse(variant.arg("s5", "v1")).as_object())};
        for (StockItem &item : fresh)
            shareHeldItemTexts(item, s.catalog.stockLevels());
        const StockItem &held = s.catalog.stockItems().at(0);
        QCOMPARE(fresh.at(0).id.constData(), held.id.constData());
        QCOMPARE(fresh.at(0).productId.constData(), held.productId.constData());
        QCOMPARE(fresh.at(0).branchId.constData(), held.branchId.constData());
        // Both labels must be there before they are read through in the next check.
        QVERIFY(held.variantLabel && fresh.at(0).variantLabel);
        QCOMPARE(fresh.at(0).variantLabel->constData(), held.variantLabel->constData());
        // The held s4 says v1. Sharing may only swap a text for an equal one, so the new id stays.
        QCOMPARE(fresh.at(0).variantId, std::optional<QString>(QStringLiteral("v2")));
        QCOMPARE(fresh.at(1).id, QStringLiteral("s5"));
    }

    // The catalogue list and a count sheet search one snapshot with one set
    // of keys while either holds it; a later snapshot gets its own.
    void searchKeysAreSharedPerSnapshot()
    {
        Shop s;
        s.cache({productText("p1"), productText("p2")});
        wait(s.catalog.load());
        const catalog::ProductList first = s.catalog.products();
        // The keys are held through a shared pointer, not const here because the test later lets
        // go of it. The set lives as long as someone holds it.
        auto keys = catalog::productSearchKeys(first);
        QCOMPARE(keys->size(), 2);
        // Keys are in small letters: "Product p1" is found as "product p1".
        QVERIFY(keys->at(0).contains(u"product p1"));
        // The catalogue did not change, so a second snapshot is the same list and gets the same
        // set, shown by the equal address.
        QCOMPARE(catalog::productSearchKeys(s.catalog.products()).get(), keys.get());

        wait(s.catalog.upsertProduct(test::objectFrom(productText("p3"))));
        const auto later = catalog::productSearchKeys(s.catalog.products());
        QCOMPARE(later->size(), 3);
        QCOMPARE(catalog::productSearchKeys(first).get(), keys.get()); // still held

        // Nobody holds the first set any more: asked again, it is made afresh.
        const QStringList was = *keys;
        keys.reset();
        QCOMPARE(*catalog::productSearchKeys(first), was);
    }

    void addCustomerSortsAndReplaces()
    {
        Shop s;
        s.cache({productText("p1")}, {R"({"id":"c1","name":"kofi"})", R"({"id":"c2","name":"Ama"})"});
        wait(s.catalog.load());
        const QList<Customer> before = s.catalog.customers();
        // c3 is new and goes between the others by name. The next call has the id of a held
        // customer and replaces "kofi", so three customers remain. Small and capital letters sort
        // together.
        s.catalog.addCustomer(customer("c3", "Bisi"));
        s.catalog.addCustomer(customer("c1", "Kofi Mensah"));
        QCOMPARE(names(s.catalog.customers()), (QStringList{"Ama", "Bisi", "Kofi Mensah"}));
        QCOMPARE(names(before), (QStringList{"kofi", "Ama"})); // a held list stays as it was
        // Memory only: the next load reads the table again.
        wait(s.catalog.load());
        // Both changes are gone, and so is the sorting: the customers stand in row order again.
        QCOMPARE(names(s.catalog.customers()), (QStringList{"kofi", "Ama"}));
    }
};

QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
