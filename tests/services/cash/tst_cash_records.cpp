// The cash book as read from the service and as sent back: lenient numbers,
// a missing id that never becomes a path, a wrong type that fails the load,
// money texts with the sign before the currency, the total on hand that
// never adds other currencies, bodies with their keys in order, the amount
// the entry sheet takes, when the nudge asks, and the ledger's rows.
#include "services/cash/cash_bodies.h"
#include "services/cash/cash_ledger.h"
#include "services/cash/cash_records.h"

#include "core/format.h"
#include "core/iso_text.h"
#include "core/json_writer.h"

#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::cash;

// Runs the cash book's reading, writing and display functions on small literal inputs and compares
// exact results, with no service involved. JSON literals pass through the helpers or the list
// readers into records; records, or books and forms built by hand, then go to the function under
// test, and bodies come back as text. Tests with rows come in pairs: the slot ending in _data
// declares columns and adds rows, and its partner fetches them by the same names. The declarations
// here let optionals be column types, as entryAmounts_data needs. The zone name given to the
// constructor is the one state the slots share.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

namespace bj = boost::json;

// The text must hold an object at its top level, since as_object does not turn a list or a single
// value into one. The object is returned by value because the parsed document is a temporary that
// ends with the statement.
bj::object obj(const char *text)
{
    return json::parse(std::string_view(text)).as_object();
}

// Reads one entry directly, without the list that cashEntriesOf expects, so a row needs to name
// only the keys it is about.
CashEntry entry(const char *text)
{
    return CashEntry::fromJson(obj(text));
}

// Comparing text is what makes the order of keys count: Boost.JSON holds two objects equal
// whatever order their keys stand in. It also pins how numbers are written, such as 250.0.
QString written(const bj::object &o)
{
    return json::toJsonText(o);
}

// A null pointer gives a book with no currency at all, which is not the same value as an optional
// that holds text. Only the currency and the balance are set, the two fields cashOnHand is tested
// on.
CashBook book(const char *currency, double balance)
{
    CashBook b;
    b.currency = currency ? std::optional<QString>(QString::fromLatin1(currency)) : std::nullopt;
    b.balance = balance;
    return b;
}

} // namespace

// Expected values are the same in whichever zone the class runs, except in localMidnightInUtc. A
// new test that goes through local time should keep to that, or choose its expectation by m_zone.
class TestCashRecords : public QObject
{
    Q_OBJECT
public:
    explicit TestCashRecords(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    // Text is trimmed and then read as one plain number: " 12.50 " gives 12.5 and "1e3" gives
    // 1000. A group separator makes the whole text unreadable, so "1,200" gives 0, neither 1 nor
    // 1200.
    void numbersReadLeniently_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("read");
        QTest::newRow("number") << R"({"amount":12})" << 12.0;
        QTest::newRow("text") << R"({"amount":"12"})" << 12.0;
        QTest::newRow("text with spaces") << R"({"amount":" 12.50 "})" << 12.5;
        QTest::newRow("exponent text") << R"({"amount":"1e3"})" << 1000.0;
        QTest::newRow("grouped text") << R"({"amount":"1,200"})" << 0.0;
        QTest::newRow("boolean") << R"({"amount":true})" << 0.0;
        QTest::newRow("empty text") << R"({"amount":""})" << 0.0;
        QTest::newRow("null") << R"({"amount":null})" << 0.0;
        QTest::newRow("absent") << R"({})" << 0.0;
        // The text is a valid number but too large. It drops to 0 and is not cut down to a limit.
        QTest::newRow("beyond any amount") << R"({"amount":"2e15"})" << 0.0;
    }
    void numbersReadLeniently()
    {
        QFETCH(QString, json);
        QFETCH(double, read);
        const QByteArray text = json.toUtf8();
        QCOMPARE(entry(text.constData()).amount, read);
        // Runs the same row against a book by renaming the key, so a balance follows the same
        // rules as an entry's amount. The replacement works on a copy and touches only the key, as
        // no row has the word in its value; the {} row stays as it is and tests an absent balance.
        QCOMPARE(CashBook::fromJson(obj(QByteArray(text).replace("amount", "balance").constData())).balance, read);
    }

    void booksRead()
    {
        const CashBook bare = CashBook::fromJson(obj(R"({"id":7,"name":"Float"})"));
        // An id sent as a number is kept as text, so 7 becomes "7".
        QCOMPARE(bare.id, std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(bare.name, QStringLiteral("Float"));
        QVERIFY(!bare.purpose);
        QVERIFY(!bare.currency);
        QCOMPARE(bare.openingBalance + bare.totalIn + bare.totalOut + bare.totalMoved + bare.balance, 0.0);
        QVERIFY(!bare.archived);
        // A book the service sent without an id is never put in a path.
        QVERIFY(!CashBook::fromJson(obj(R"({"name":"Float"})")).id);
        // A null id counts as no id, just like an absent key.
        QVERIFY(!CashBook::fromJson(obj(R"({"id":null,"name":"Float"})")).id);
    }

    void entriesRead()
    {
        const CashEntry bare = entry(R"({"type":"OUT","amount":5})");
        QVERIFY(!bare.id); // offers no edit, correction or delete
        // An absent mode becomes cash, but an unfamiliar one is kept as it came: barter below is
        // not replaced, and ledgerRows shows it unchanged in the row's line.
        QCOMPARE(bare.mode, QStringLiteral("cash"));
        QVERIFY(!bare.date);
        QCOMPARE(entry(R"({"mode":"barter"})").mode, QStringLiteral("barter"));
        // The name is taken from a category object. A category given as plain text is passed over
        // without failing the load, unlike the wrong kinds in wrongTypesFailTheLoad.
        QVERIFY(!entry(R"({"category":"Rent"})").categoryName);
        QCOMPARE(entry(R"({"category":{"name":"Rent"},"subCategory":{"name":"Shop"}})").subCategoryName,
                 std::optional<QString>(QStringLiteral("Shop")));
        QCOMPARE(entry(R"({"book":{"id":"b1","name":"Till"}})").bookName, std::optional<QString>(QStringLiteral("Till")));

        const CashEntry dated = entry(R"({"date":"2026-03-05T10:30:00.000Z"})");
        QVERIFY(dated.date);
        // The record holds the sent moment as local time. Comparing two QDateTime values looks
        // only at the moment, so the time spec needs the check of its own below.
        QCOMPARE(dated.date->toUTC(), QDateTime(QDate(2026, 3, 5), QTime(10, 30), Qt::UTC));
        QCOMPARE(dated.date->timeSpec(), Qt::LocalTime);
        // An unreadable date stays unknown, and is kept as it came for an edit to send back.
        const CashEntry undated = entry(R"({"date":"last Tuesday"})");
        QVERIFY(!undated.date);
        QCOMPARE(undated.dateAsSent, bj::value("last Tuesday"));
    }

    void whoMayBeCorrected_data()
    {
        // Correction is offered for money out that has not been corrected and is not itself a
        // reversal.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("correctable");
        QTest::newRow("expense") << R"({"type":"OUT"})" << true;
        // correctedAt counts only when it reads as a date. "soon" does not, so the entry still
        // passes as uncorrected.
        QTest::newRow("unreadable correctedAt") << R"({"type":"OUT","correctedAt":"soon"})" << true;
        QTest::newRow("corrected") << R"({"type":"OUT","correctedAt":"2026-03-05T10:00:00Z"})" << false;
        QTest::newRow("a reversal") << R"({"type":"OUT","reversesId":"e1"})" << false;
        QTest::newRow("money in") << R"({"type":"IN"})" << false;
        QTest::newRow("a move") << R"({"type":"TRANSFER"})" << false;
        // The type is matched letter for letter, so out is not taken for OUT.
        QTest::newRow("lower case") << R"({"type":"out"})" << false;
    }
    void whoMayBeCorrected()
    {
        QFETCH(QString, json);
        QFETCH(bool, correctable);
        QCOMPARE(entry(json.toUtf8().constData()).canCorrect(), correctable);
    }

    // A value of the wrong kind fails the whole load; numbers and dates never do.
    void wrongTypesFailTheLoad_data()
    {
        // This column picks which of the three list readers gets the JSON.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("json");
        QTest::newRow("book purpose a number") << "books" << R"([{"id":"b","purpose":5}])";
        QTest::newRow("book not an object") << "books" << R"(["b"])";
        QTest::newRow("books not a list") << "books" << R"({"id":"b"})";
        QTest::newRow("entry party a boolean") << "entries" << R"([{"party":true}])";
        // Ids differ in strictness: a book's own id may be a number, as booksRead shows with 7,
        // while reversesId here and a category's bookId below must not be.
        QTest::newRow("entry reversesId a number") << "entries" << R"([{"reversesId":3}])";
        QTest::newRow("category children an object") << "categories" << R"([{"children":{}}])";
        // A failure deep inside reaches the top: one bad child refuses the whole answer, not just
        // the category that holds it.
        QTest::newRow("child not an object") << "categories" << R"([{"children":[1]}])";
        QTest::newRow("category bookId a number") << "categories" << R"([{"bookId":1}])";
    }
    void wrongTypesFailTheLoad()
    {
        QFETCH(QString, what);
        QFETCH(QString, json);
        // Parsed outside the exception checks, so a literal that is not JSON at all cannot pass
        // for the FormatError expected from the reader.
        const bj::value answer = tandivo::json::parse(json.toUtf8());
        if (what == u"books")
            QVERIFY_THROWS_EXCEPTION(json::FormatError, cashBooksOf(answer));
        else if (what == u"entries")
            QVERIFY_THROWS_EXCEPTION(json::FormatError, cashEntriesOf(answer));
        else
            QVERIFY_THROWS_EXCEPTION(json::FormatError, cashCategoriesOf(answer));
    }

    void categoriesRead()
    {
        const QList<CashCategory> list = cashCategoriesOf(tandivo::json::parse(std::string_view(
            R"([{"id":"c1","name":"Sales","kind":"IN"},
                {"id":"c2","name":"Transport","kind":"OUT","children":[{"id":"c3","name":"Fuel","parentId":"c2"}]},
                {"id":"c4","name":"Misc"},
                {"id":"c5","name":"Odd","kind":"out"}])")));
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[1].children.size(), 1);
        QCOMPARE(list[1].children[0].parentId, std::optional<QString>(QStringLiteral("c2")));
        QVERIFY(list[0].children.isEmpty());
        // An absent kind reads as BOTH, which is why Misc counts as applying to money out below.
        QCOMPARE(list[2].kind, QStringLiteral("BOTH"));
        // For money out: those that apply first (OUT, BOTH), then the rest, each in the service's order.
        QStringList order;
        // Transport (OUT) and Misc (BOTH) apply and come first; Sales and Odd follow. Odd's kind
        // is out in small letters, so it does not count as relevant to OUT, yet otherKindLine
        // still words it as money out. Fuel, a child of Transport, gets no choice of its own at
        // this level.
        for (const CategoryChoice &c : categoryChoices(list, QStringLiteral("OUT")))
            order << c.category.name + (c.relevant ? QString() : u" / " + otherKindLine(c.category));
        QCOMPARE(order, (QStringList{QStringLiteral("Transport"), QStringLiteral("Misc"),
                                     QStringLiteral("Sales / Usually for money in"),
                                     QStringLiteral("Odd / Usually for money out")}));
    }

    void moneyTexts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("signedText");
        QTest::newRow("money in") << R"({"type":"IN","amount":1234.5})" << "GHS 1,234.50" << "+GHS 1,234.50";
        // The sign here is U+2212, the true minus, while signedMoney writes a negative amount with
        // the ordinary hyphen. The two texts look alike but do not compare equal.
        QTest::newRow("money out") << R"({"type":"OUT","amount":20})" << "GHS 20.00" << "\u2212GHS 20.00";
        // Half a hundredth rounds up, so 0.005 shows as 0.01. A move carries the same sign as
        // money out.
        QTest::newRow("a move") << R"({"type":"TRANSFER","amount":0.005})" << "GHS 0.01" << "\u2212GHS 0.01";
    }
    void moneyTexts()
    {
        QFETCH(QString, json);
        QFETCH(QString, amount);
        QFETCH(QString, signedText);
        const CashEntry e = entry(json.toUtf8().constData());
        // signedMoney adds no plus to a positive amount. signedAmount takes its sign from the
        // entry's type instead: the amounts in these rows are all positive, and still two of the
        // texts have a minus.
        QCOMPARE(format::signedMoney(QStringLiteral("GHS"), e.amount), amount);
        QCOMPARE(signedAmount(e, QStringLiteral("GHS")), signedText);
        // The minus of a negative amount stands before the currency.
        QCOMPARE(format::signedMoney(QStringLiteral("GHS"), -e.amount), u'-' + amount);
    }

    void onHandNeverAddsOtherCurrencies()
    {
        const QList<CashBook> books{book("GHS", 100), book(nullptr, 50), book("", 25), book("USD", 999),
                                    book("EUR", 5), book("USD", 1)};
        const CashOnHand onHand = cashOnHand(books, QStringLiteral("GHS"));
        // 175 is 100 + 50 + 25, the first three books; the 50 belongs to the book without a
        // currency, which is counted as GHS. The 999, 5 and 1 are in other currencies and stay
        // out.
        QCOMPARE(onHand.total, 175.0);
        // Each book's own amounts keep its own code.
        QCOMPARE(bookCurrency(books[3], QStringLiteral("GHS")), QStringLiteral("USD"));
        QCOMPARE(bookCurrency(books[1], QStringLiteral("GHS")), QStringLiteral("GHS"));
        // The 3 counts books, not currencies: USD has two books but is named once. The codes stand
        // in the order the list first shows them, which puts USD before EUR.
        QCOMPARE(leftOutText(onHand), QStringLiteral("3 books in USD, EUR not counted"));
        QCOMPARE(leftOutText(cashOnHand({book("USD", 9)}, QStringLiteral("GHS"))),
                 QStringLiteral("1 book in USD not counted"));
        QCOMPARE(leftOutText(cashOnHand({book("GHS", 9)}, QStringLiteral("GHS"))), QString());
    }

    void bookBodies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("body");
        // The opening balance is typed as text but sent as a number, and a whole number keeps its
        // decimal: " 250 " becomes 250.0.
        QTest::newRow("trimmed") << " Float " << " change " << " 250 "
                                 << R"({"name":"Float","purpose":"change","openingBalance":250.0})";
        // A purpose of nothing but spaces is trimmed away and sent as null; the key itself stays
        // in the body.
        QTest::newRow("blank purpose, no opening")
            << "Float" << "   " << "" << R"({"name":"Float","purpose":null,"openingBalance":0.0})";
        // Text that is no number is sent as 0 here, while entryAmount gives no value for such
        // text.
        QTest::newRow("opening not a number")
            << "Float" << "" << "lots" << R"({"name":"Float","purpose":null,"openingBalance":0.0})";
    }
    void bookBodies()
    {
        QFETCH(QString, name);
        QFETCH(QString, purpose);
        QFETCH(QString, opening);
        QFETCH(QString, body);
        QCOMPARE(written(bookBody(name, purpose, opening)), body);
    }

    void entryAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        // An optional without a value means the sheet does not take the typed text as an amount.
        QTest::addColumn<std::optional<double>>("taken");
        QTest::newRow("decimal with spaces") << " 12.5 " << std::optional<double>(12.5);
        QTest::newRow("exponent") << "1e3" << std::optional<double>(1000);
        QTest::newRow("the largest") << "1e15" << std::optional<double>(1e15);
        // The limit of 1e15 is itself allowed. One more than that is still held exactly by a
        // double, whole numbers being exact up to 2^53 (about 9.007e15), so the two can be told
        // apart.
        QTest::newRow("above the largest") << "1000000000000001" << std::optional<double>();
        QTest::newRow("above the largest by exponent") << "1.5e15" << std::optional<double>();
        QTest::newRow("grouped") << "1,000" << std::optional<double>();
        // An amount must be above zero; the direction of the money is carried by the entry's type,
        // not by a sign.
        QTest::newRow("zero") << "0" << std::optional<double>();
        QTest::newRow("negative") << "-5" << std::optional<double>();
        // NaN compares false with both limits, so a check that only refuses values too small or
        // too large would let it through. It has to be refused as well.
        QTest::newRow("NaN") << "NaN" << std::optional<double>();
        QTest::newRow("Infinity") << "Infinity" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
    }
    void entryAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, taken);
        QCOMPARE(entryAmount(typed), taken);
    }

    // Every key from bookId to reference is there, nulls included; the date
    // in UTC with milliseconds; a move's categories are null.
    void entryBodiesInKeyOrder_data()
    {
        // The kind is not part of the body; it tells the test which change to make to the shared
        // form.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");
        QTest::newRow("new")
            << "new"
            << R"({"bookId":"b1","type":"OUT","amount":12.5,"date":"2026-08-01T00:00:00.000Z","mode":"cash",)"
               R"("categoryId":"c1","subCategoryId":null,"party":null,"note":"Fuel","reference":null})";
        QTest::newRow("edit of an entry whose date did not read")
            << "undated"
            << R"({"bookId":"b1","type":"OUT","amount":12.5,"date":"last Tuesday","mode":"cash",)"
               R"("categoryId":"c1","subCategoryId":null,"party":null,"note":"Fuel","reference":null})";
        QTest::newRow("transfer")
            << "transfer"
            << R"({"bookId":"b1","type":"TRANSFER","amount":12.5,"date":"2026-08-01T00:00:00.000Z","mode":"cash",)"
               R"("categoryId":null,"subCategoryId":null,"party":null,"note":"Fuel","reference":null,)"
               R"("transferBookId":"b2"})";
        QTest::newRow("correction")
            << "correction"
            << R"({"bookId":"b1","type":"OUT","amount":12.5,"date":"2026-08-01T00:00:00.000Z","mode":"cash",)"
               R"("categoryId":"c1","subCategoryId":null,"party":null,"note":"Fuel","reference":null,)"
               R"("reason":"paid 50"})";
    }
    void entryBodiesInKeyOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, body);
        // One form serves all the rows. It holds transferBookId even for money out, where the body
        // must not have that key; it sets no mode, which is sent as cash; a party of spaces
        // becomes null and the note loses its outer spaces. Designated initializers must follow
        // the order in which EntryForm declares its fields.
        EntryForm form{.bookId = QStringLiteral("b1"),
                       .type = QStringLiteral("OUT"),
                       .amount = 12.5,
                       .date = QDateTime(QDate(2026, 8, 1), QTime(0, 0), Qt::UTC),
                       .categoryId = QStringLiteral("c1"),
                       .party = QStringLiteral("   "),
                       .note = QStringLiteral(" Fuel "),
                       .transferBookId = QStringLiteral("b2")};
        // With the date reset, the body repeats dateAsSent exactly as it came, so editing some
        // other field of such an entry does not alter its date.
        if (kind == u"undated") {
            form.date.reset();
            form.dateAsSent = bj::value("last Tuesday");
        } else if (kind == u"transfer") {
            // Changing the type is enough: entryBody then writes null for the category c1 still in
            // the form, and adds transferBookId as the last key.
            form.type = QStringLiteral("TRANSFER");
        } else if (kind == u"correction") {
            // The reason key appears only when the form has a reason; it is trimmed and comes
            // after reference.
            form.reason = QStringLiteral(" paid 50 ");
        }
        QCOMPARE(written(entryBody(form)), body);
    }

    void localMidnightInUtc()
    {
        // A QDateTime built without a spec is in the process's local time, so the text depends on
        // the zone. Accra is at UTC, and midnight stays midnight. The other zone is two hours
        // ahead in August, so 00:00 on 1 August is 22:00 on 31 July, a different day and month in
        // the text.
        const QString sent = isoUtcText(QDateTime(QDate(2026, 8, 1), QTime(0, 0)));
        QCOMPARE(sent, m_zone == u"Africa/Accra" ? QStringLiteral("2026-08-01T00:00:00.000Z")
                                                  : QStringLiteral("2026-07-31T22:00:00.000Z"));
    }

    void categoryBodies()
    {
        QCOMPARE(written(sheetCategoryBody(QStringLiteral(" Fuel "), QStringLiteral("OUT"), QStringLiteral("c2"),
                                           QStringLiteral("b1"))),
                 QStringLiteral(R"({"name":"Fuel","kind":"OUT","parentId":"c2","bookId":"b1"})"));
        // Without a parent the parentId key is left out, where an entry's body would write null.
        QCOMPARE(written(sheetCategoryBody(QStringLiteral("Sales"), QStringLiteral("IN"), std::nullopt,
                                           QStringLiteral("b1"))),
                 QStringLiteral(R"({"name":"Sales","kind":"IN","bookId":"b1"})"));
        // Nothing is written for the missing third argument, and this body has no bookId, unlike
        // the one from the entry sheet.
        QCOMPARE(written(categoryBody(QStringLiteral("Rent"), QStringLiteral("BOTH"), std::nullopt)),
                 QStringLiteral(R"({"name":"Rent","kind":"BOTH"})"));
    }

    void nudgeAsksOnceItsTimeCame_data()
    {
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("asks");
        // Without settings the time is 18:00, and that minute is already included: 17:59 gives
        // nothing, 18:00 gives the day.
        QTest::newRow("17:59, defaults") << "{}" << QTime(17, 59) << false;
        QTest::newRow("18:00, defaults") << "{}" << QTime(18, 0) << true;
        QTest::newRow("nulls are defaults") << R"({"enabled":null,"hour":null,"minute":null})" << QTime(18, 0) << true;
        QTest::newRow("switched off") << R"({"enabled":false})" << QTime(23, 0) << false;
        QTest::newRow("9:30, before") << R"({"hour":9,"minute":30})" << QTime(9, 29) << false;
        // A fraction is cut, not rounded: 9.7 counts as 9, so 9:30 already asks. Rounded to 10 it
        // would stay silent until 10:30.
        QTest::newRow("9:30, at") << R"({"hour":9.7,"minute":30})" << QTime(9, 30) << true;
    }
    void nudgeAsksOnceItsTimeCame()
    {
        QFETCH(QString, reminder);
        QFETCH(QTime, now);
        QFETCH(bool, asks);
        // The result is the current day as text when it is time to ask, and no value otherwise.
        // The moment is built in local time, the clock the reminder's hour and minute are measured
        // on.
        const std::optional<QString> from =
            nudgeFromDay(tandivo::json::parse(reminder.toUtf8()), QDateTime(QDate(2026, 3, 5), now));
        QCOMPARE(from, asks ? std::optional<QString>(QStringLiteral("2026-03-05")) : std::nullopt);
    }
    void nudgeWithAWrongAnswerFails()
    {
        const QDateTime now(QDate(2026, 3, 5), QTime(19, 0));
        // The hour is stricter than an amount: the text "18" throws, although null would have
        // meant the default. A list in place of the settings object throws too.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, nudgeFromDay(json::parse(std::string_view(R"({"hour":"18"})")), now));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, nudgeFromDay(json::parse(std::string_view("[]")), now));
    }

    void ledgerNarrowsOnTheScreen_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "ALL" << "" << QStringList{"rent", "cat", "move", "sale", "amount"};
        QTest::newRow("in hides moves") << "IN" << "" << QStringList{"sale"};
        // Moves are missing here as well, although signedAmount gives them a minus; they show only
        // under ALL.
        QTest::newRow("out") << "OUT" << "" << QStringList{"rent", "cat", "amount"};
        // RENT finds "monthly rent" through the note and "Rent" through the category's name, so
        // the search ignores case and matches part of a text.
        QTest::newRow("note or category, any case") << "ALL" << "RENT" << QStringList{"rent", "cat"};
        QTest::newRow("party and reference") << "ALL" << "kofi" << QStringList{"sale"};
        QTest::newRow("reference") << "ALL" << "R-77" << QStringList{"move"};
        QTest::newRow("not amounts or modes") << "ALL" << "250" << QStringList{};
        // The search is trimmed first, so spaces alone narrow nothing.
        QTest::newRow("spaces only") << "ALL" << "   " << QStringList{"rent", "cat", "move", "sale", "amount"};
    }
    void ledgerNarrowsOnTheScreen()
    {
        QFETCH(QString, type);
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        // Each entry can be found through a different field, and its id says which row expects it.
        // The last one has 250 only as its amount, which the search must not look at.
        const QList<CashEntry> entries = cashEntriesOf(json::parse(std::string_view(R"([
            {"id":"rent","type":"OUT","note":"monthly rent","amount":5},
            {"id":"cat","type":"OUT","category":{"name":"Rent"},"amount":5},
            {"id":"move","type":"TRANSFER","reference":"R-77","amount":5},
            {"id":"sale","type":"IN","party":"Kofi","amount":5},
            {"id":"amount","type":"OUT","amount":250,"mode":"bank"}])")));
        QStringList shown;
        // The ids are compared in sequence, so this also checks that narrowing keeps the order of
        // the entries.
        for (const CashEntry &e : visibleEntries(entries, type, search))
            shown << e.id.value_or(QString());
        QCOMPARE(shown, ids);
    }

    void ledgerRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        // The title is the note if there is one, then the category path, then Cash in or Cash out.
        // Noon in UTC keeps the local day at 5 March in both zones of the run, so the line can be
        // fixed text.
        QTest::newRow("path, party and mode")
            << R"({"type":"OUT","date":"2026-03-05T12:00:00Z","category":{"name":"Transport"},)"
               R"("subCategory":{"name":"Fuel"},"party":"Shell","mode":"mobile_money"})"
            << "Transport → Fuel" << "5 Mar 2026  ·  Transport → Fuel  ·  Shell  ·  Mobile money";
        // The note serves as the title and is not repeated in the line. The mode has no label of
        // its own, so it is shown as sent.
        QTest::newRow("note first") << R"({"type":"IN","date":"2026-03-05T12:00:00Z","note":"Float","mode":"barter"})"
                                    << "Float" << "5 Mar 2026  ·  barter";
        QTest::newRow("bare money in") << R"({"type":"IN","date":"2026-03-05T12:00:00Z"})" << "Cash in"
                                       << "5 Mar 2026  ·  Cash";
        // A move without a note or category is titled like money out, and an unreadable date is
        // put into words so the line still has its first part.
        QTest::newRow("bare move") << R"({"type":"TRANSFER","date":"nonsense"})" << "Cash out"
                                   << "date unknown  ·  Cash";
    }
    void ledgerRows()
    {
        QFETCH(QString, json);
        QFETCH(QString, title);
        QFETCH(QString, line);
        const CashEntry e = entry(json.toUtf8().constData());
        QCOMPARE(entryTitle(e), title);
        QCOMPARE(entryLine(e), line);
    }

    void ledgerQueryAndDates()
    {
        // The book and the limit of 300 are in both queries; the dates and the category add their
        // keys only when given, after those two.
        const ApiQuery all = ledgerQuery(QStringLiteral("b1"), std::nullopt, std::nullopt);
        QCOMPARE(encodeQuery(all), QStringLiteral("bookId=b1&take=300"));
        const ApiQuery narrowed = ledgerQuery(QStringLiteral("b1"), std::pair{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                                              QStringLiteral("c9"));
        QCOMPARE(encodeQuery(narrowed), QStringLiteral("bookId=b1&take=300&from=2026-03-01&to=2026-03-31&categoryId=c9"));
        QCOMPARE(rangeLabel(QDate(2026, 3, 1), QDate(2026, 3, 31)), QStringLiteral("1 Mar 26 – 31 Mar 26"));
    }

private:
    // Read only by localMidnightInUtc. Whatever is not Africa/Accra is expected there to be two
    // hours ahead of UTC in August, so adding a zone with another offset means adding its expected
    // text.
    QString m_zone;
};

// Written out because the class takes a zone, while Qt's own main macros build the test object
// without arguments. The application object is created first, so it exists for the whole run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return test::runInEachZone<TestCashRecords>(argc, argv);
}

#include "tst_cash_records.moc"
