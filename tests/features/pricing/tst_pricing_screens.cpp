// The offers and vouchers screens against the in-process stand-in, run once
// under each time zone (see main).

#include "confirm_answer.h"
#include "pricing_desk.h"
#include "screen_rig.h"
#include "task_wait.h"
#include "zone_runs.h"

#include "features/pos/cart/cart_provider.h"
#include "features/pricing/offer_fields.h"
#include "features/pricing/offer_sheet.h"
#include "features/pricing/offers_screen.h"
#include "features/pricing/pricing_manager.h"
#include "features/pricing/voucher_fields.h"
#include "features/pricing/voucher_issue_sheet.h"
#include "features/pricing/vouchers_issued_dialog.h"
#include "features/pricing/vouchers_screen.h"
#include "services/pricing/offer.h"

#include "services/pricing/promotion_service.h"
#include "shared/bottom_sheet.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"
#include "shared/ui/theme.h"

#include "core/clock.h"
#include "core/json_writer.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tandivo;
using namespace tandivo::pricing;
using test::PricingDesk;
using test::Reply;
using test::ScreenRig;

namespace {

// Start and end members without braces or a trailing comma, so that tests can splice them into a
// larger JSON text. The end is the last second of 8 March, which makes that day part of the offer.
const QString kUtcRange =
    QStringLiteral(R"("startsAt":"2026-03-01T00:00:00.000Z","endsAt":"2026-03-08T23:59:59.000Z")");

// Comparing text instead of objects also pins the order of the members and how numbers are
// written: 10.0 and 10 are equal values but different texts.
QString bodyText(const json::bj::object &o)
{
    return json::toJsonText(o);
}

json::bj::object objectOf(const QString &text)
{
    return json::parse(text).as_object();
}

// The sheet is looked up afresh on each call, so a widget of a sheet that has closed is not handed
// out. A closed sheet and a wrong name both end in qFatal, which stops the whole run; callers can
// therefore use the result without a null check.
template <typename T> T *inSheet(QWidget *context, const char *name)
{
    BottomSheet *sheet = BottomSheet::current(context);
    T *found = sheet ? sheet->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qFatal("no %s named \"%s\" in the open sheet", T::staticMetaObject.className(), name);
    return found;
}

// The field may already hold a value, from a stored offer or an earlier step, so it is cleared
// first. The text then goes in as key presses, which makes the field report edits as it does for a
// user.
void type(QWidget *context, const char *field, const QString &text)
{
    auto *edit = inSheet<QLineEdit>(context, field);
    edit->clear();
    QTest::keyClicks(edit, text);
}

void selectRow(ui::RecordListView *list, int row)
{
    list->table()->setCurrentIndex(list->table()->model()->index(row, 0));
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Tests that open a screen build their own rig and desk, so records and request counts
// start from nothing. Before they end they wait for unfinished() to reach 0, which keeps the
// services and the desk alive until the replies are dealt with.
class TestPricingScreens : public QObject
{
    Q_OBJECT
public:
    explicit TestPricingScreens(QString zone) : m_zone(std::move(zone)) {}

private:
    // Picks the column of expected texts; it does not set the zone. A zone other than
    // Europe/Berlin is held to the accra column, whose texts have no offset from UTC.
    bool berlin() const { return m_zone == u"Europe/Berlin"; }
    QString m_zone;

private Q_SLOTS:
    // Members that do not apply to a kind go out as null instead of being left out. The first row
    // shows it by filling in all five fields for PERCENT_OFF: the value arrives with its spaces
    // trimmed, while 2, 1, 50 and 100 become null.
    void offerBody_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QStringList>("fields"); // value, buy, free, bundle, minSpend
        // What the body holds between "scope" and the dates.
        QTest::addColumn<QString>("members");
        // Scope ALL sends neither the category nor the products, although the draft built in
        // offerBody carries c1 as well as p1 and p2.
        const QString none = QStringLiteral(R"("categoryId":null,"productIds":[],)");
        QTest::newRow("percent on products")
            << "PERCENT_OFF"
            << "PRODUCTS" << QStringList{" 10 ", "2", "1", "50", "100"}
            << R"("value":10.0,"buyQty":null,"freeQty":null,"bundlePrice":null,"minSpend":null,"categoryId":null,"productIds":["p1","p2"],)";
        QTest::newRow("amount on a category")
            << "AMOUNT_OFF"
            << "CATEGORY" << QStringList{"2.5", "", "", "", ""}
            << R"("value":2.5,"buyQty":null,"freeQty":null,"bundlePrice":null,"minSpend":null,"categoryId":"c1","productIds":[],)";
        QTest::newRow("multi-buy, free ones")
            << "MULTIBUY"
            << "ALL" << QStringList{"7", "2", "1", "", ""}
            << R"("value":7.0,"buyQty":2,"freeQty":1,"bundlePrice":null,"minSpend":null,)" + none;
        // A group price wins over free ones: 3 for 50 with a free count of 1 sends bundlePrice
        // 50.0 and freeQty null. The empty value becomes 0.0, not null.
        QTest::newRow("multi-buy with a group price drops the free count")
            << "MULTIBUY"
            << "ALL" << QStringList{"", "3", "1", "50", ""}
            << R"("value":0.0,"buyQty":3,"freeQty":null,"bundlePrice":50.0,"minSpend":null,)" + none;
        QTest::newRow("multi-buy with neither")
            << "MULTIBUY"
            << "ALL" << QStringList{"", "3", "x", "", ""}
            << R"("value":0.0,"buyQty":3,"freeQty":null,"bundlePrice":null,"minSpend":null,)" + none;
        QTest::newRow("whole basket over a minimum")
            << "BASKET"
            << "ALL" << QStringList{"10", "", "", "", "100"}
            << R"("value":10.0,"buyQty":null,"freeQty":null,"bundlePrice":null,"minSpend":100.0,)" + none;
        // Text that is not a number ends differently by field: "abc" as the value becomes 0.0,
        // "lots" as the minimum becomes null. Building the body refuses neither; the sheet checks
        // the value before it gets this far.
        QTest::newRow("whole basket, minimum in letters")
            << "BASKET"
            << "ALL" << QStringList{"abc", "", "", "", "lots"}
            << R"("value":0.0,"buyQty":null,"freeQty":null,"bundlePrice":null,"minSpend":null,)" + none;
    }
    void offerBody()
    {
        QFETCH(QString, kind);
        QFETCH(QString, scope);
        QFETCH(QStringList, fields);
        QFETCH(QString, members);
        const QString expected =
            QStringLiteral(R"({"name":"Deal","kind":"%1","scope":"%2",)").arg(kind, scope) + members +
            kUtcRange + QStringLiteral(R"(,"active":true})");
        // The strings stand in fields in the order named in the data slot. The spaces around the
        // name must be gone from the body. The dates are given in UTC, so the expected text is the
        // same in both zones.
        const OfferDraft d{.name = QStringLiteral(" Deal "),
                           .kind = kind,
                           .scope = scope,
                           .value = fields[0],
                           .buy = fields[1],
                           .free = fields[2],
                           .bundle = fields[3],
                           .minSpend = fields[4],
                           .categoryId = QStringLiteral("c1"),
                           .productIds = {QStringLiteral("p1"), QStringLiteral("p2")},
                           .when = {QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC),
                                    QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59), Qt::UTC)}};
        // Inside the class the plain name means the test slot, which hides the function, so the
        // call needs its namespace. The same goes for describeOffer, offerStatus and
        // voucherSubtitle.
        QCOMPARE(bodyText(pricing::offerBody(d, true)), expected);
    }

    // Percentages and minimums are shown without decimals, halves going up: 12.5 reads as 13% and
    // a minimum of 99.5 as GHS 100. Prices keep two decimals: 12.5 reads as GHS 12.50.
    void describeOffer_data()
    {
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("percent")
            << R"({"kind":"PERCENT_OFF","value":12.5,"scope":"PRODUCTS","productIds":["a"]})"
            << "13% off on 1 product";
        // Without a scope the offer counts as one on products, and without a list that makes 0
        // products.
        QTest::newRow("amount, no list") << R"({"kind":"AMOUNT_OFF","value":5})"
                                         << "GHS 5.00 off each on 0 products";
        // The id is the number 7 here and the text "7" in the category list; they must still
        // match.
        QTest::newRow("special price, known category")
            << R"({"kind":"SPECIAL_PRICE","value":12.5,"scope":"CATEGORY","categoryId":7})"
            << "sells at GHS 12.50 on Drinks";
        QTest::newRow("unknown category") << R"({"kind":"SPECIAL_PRICE","scope":"CATEGORY","categoryId":"x"})"
                                          << "sells at GHS 0.00 on a category";
        QTest::newRow("buy get free") << R"({"kind":"MULTIBUY","buyQty":2,"freeQty":1,"scope":"ALL"})"
                                      << "buy 2 get 1 free on everything";
        QTest::newRow("group price")
            << R"({"kind":"MULTIBUY","buyQty":3,"bundlePrice":50.0,"scope":"PRODUCTS","productIds":["a","b"]})"
            << "3 for GHS 50.00 on 2 products";
        QTest::newRow("basket") << R"({"kind":"BASKET","value":10.0,"minSpend":99.5,"scope":"ALL"})"
                                << "10% off the whole sale over GHS 100 on everything";
        // An unknown kind is described with empty text. The blank at the start of the expected
        // text comes from the " on " that the test puts between the two parts.
        QTest::newRow("unknown kind") << R"({"kind":"FREEBIE","scope":"ALL"})"
                                      << " on everything";
    }
    void describeOffer()
    {
        QFETCH(QString, offer);
        QFETCH(QString, expected);
        const QList<PromotionCategory> categories{
            PromotionCategory::fromJson(objectOf(QStringLiteral(R"({"id":"7","name":"Drinks"})")))};
        const Promotion o = Promotion::fromJson(objectOf(offer));
        QCOMPARE(pricing::describeOffer(o, QStringLiteral("GHS")) + QStringLiteral(" on ") +
                     offerCovers(o, categories),
                 expected);
    }

    void offerStatus()
    {
        // An active flag of false outweighs a running flag of true, so the status is "stopped" and
        // not "running now".
        const Promotion stopped = Promotion::fromJson(objectOf(QStringLiteral(
            R"({"active":false,"running":true,"startsAt":"2026-03-01T00:00:00Z","endsAt":"2026-03-08T23:59:59Z"})")));
        QCOMPARE(pricing::offerStatus(stopped), QStringLiteral("stopped"));
        // This text holds in both zones. In Berlin the end, 23:59:59 UTC, is already 00:59:59 on 9
        // March, so the days shown are those of the UTC texts, not the local ones.
        QCOMPARE(offerDates(stopped), QStringLiteral("1 Mar - 8 Mar"));
        // "soon" cannot be read as a date. The status still comes out, but one unreadable end is
        // enough to leave the whole range empty.
        const Promotion badDate = Promotion::fromJson(objectOf(
            QStringLiteral(R"({"active":true,"running":false,"startsAt":"soon","endsAt":"2026-03-08"})")));
        QCOMPARE(pricing::offerStatus(badDate), QStringLiteral("not running"));
        QCOMPARE(offerDates(badDate), QString());
        QCOMPARE(valueFieldText(10), QStringLiteral("10"));
        QCOMPARE(valueFieldText(2.5), QStringLiteral("2.50"));
    }

    // A new offer's dates are local days sent in UTC: the same clock gives
    // different texts in the two zones.
    void defaultDates_data()
    {
        // The expected texts follow from local days: the start is midnight of the clock's day, the
        // end 23:59:59 seven days later. For 1 March in Berlin, an hour ahead of UTC, midnight is
        // 23:00 on 28 February and the end is 22:59:59 on 8 March.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("accra");
        QTest::addColumn<QStringList>("berlin");
        QTest::newRow("mid-morning") << QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)
                                     << QStringList{"2026-03-01T00:00:00.000Z", "2026-03-08T23:59:59.000Z"}
                                     << QStringList{"2026-02-28T23:00:00.000Z", "2026-03-08T22:59:59.000Z"};
        // 23:30 UTC on 28 February is 00:30 on 1 March in Berlin, so the whole range there lies
        // one day later than in Accra.
        QTest::newRow("Berlin already on the next day")
            << QDateTime(QDate(2026, 2, 28), QTime(23, 30), Qt::UTC)
            << QStringList{"2026-02-28T00:00:00.000Z", "2026-03-07T23:59:59.000Z"}
            << QStringList{"2026-02-28T23:00:00.000Z", "2026-03-08T22:59:59.000Z"};
        // Berlin's clocks change on 29 March, so the range starts at UTC+1 and ends at UTC+2:
        // midnight is 23:00 UTC, but 23:59:59 on 1 April is 21:59:59. Counting the days as 24
        // hours each would put the end an hour off.
        QTest::newRow("across the change to summer time")
            << QDateTime(QDate(2026, 3, 25), QTime(12, 0), Qt::UTC)
            << QStringList{"2026-03-25T00:00:00.000Z", "2026-04-01T23:59:59.000Z"}
            << QStringList{"2026-03-24T23:00:00.000Z", "2026-04-01T21:59:59.000Z"};
    }
    void defaultDates()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, accra);
        QFETCH(QStringList, berlin);
        // QFETCH has made a local list called berlin, which hides the method, hence the this->.
        const QStringList expected = this->berlin() ? berlin : accra;
        ScreenRig rig;
        PricingDesk desk(rig.server);
        PromotionService promotions(rig.client);
        ManualClock clock(now);
        auto *page = new QWidget;
        rig.navigator.push(page);
        auto *sheet = new OfferSheet(page, promotions, {.currency = QStringLiteral("GHS"), .clock = &clock});
        sheet->open();
        type(page, "name", QStringLiteral("Weekend"));
        type(page, "value", QStringLiteral("10"));
        inSheet<QPushButton>(page, "save")->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/promotions"), 1);
        const json::bj::object body = rig.server.requestsTo("POST", "/promotions").front().json().as_object();
        QCOMPARE(json::toQString(body.at("startsAt").as_string()), expected[0]);
        QCOMPARE(json::toQString(body.at("endsAt").as_string()), expected[1]);
        // A request is counted when it arrives, before its reply is handled. The sheet closes
        // after that, so it needs a wait of its own.
        QTRY_VERIFY(!BottomSheet::current(page));
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // The editor's own checks and what it sends for what the user did.
    void offerSheetRules()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        PromotionService promotions(rig.client);
        auto *page = new QWidget;
        rig.navigator.push(page);
        const Promotion stored = Promotion::fromJson(objectOf(
            QStringLiteral(
                R"({"id":"o1","name":"Old","kind":"MULTIBUY","scope":"PRODUCTS","value":2.5,"buyQty":2.5,"productIds":["p1"],"active":false,)") +
            kUtcRange + u'}'));
        auto *sheet = new OfferSheet(page, promotions, {.offer = stored, .currency = QStringLiteral("GHS")});
        sheet->open();
        QCOMPARE(inSheet<QLineEdit>(page, "value")->text(), QStringLiteral("2.50"));
        // A stored fraction is shown as it is and then refused on save, so the user sees what is
        // wrong instead of finding the number changed to 2 or 3.
        QCOMPARE(inSheet<QLineEdit>(page, "buyQty")->text(), QStringLiteral("2.5"));
        inSheet<QPushButton>(page, "save")->click();
        QCOMPARE(inSheet<QLabel>(page, "buyQtyError")->text(), QStringLiteral("How many?"));
        QCOMPARE(rig.server.requests().size(), size_t(0));
        type(page, "buyQty", QStringLiteral("3"));
        // Whole basket: scope everything, whatever was chosen.
        inSheet<QPushButton>(page, "kindChips_BASKET")->click();
        type(page, "value", QStringLiteral("0"));
        inSheet<QPushButton>(page, "save")->click();
        QCOMPARE(inSheet<QLabel>(page, "valueError")->text(), QStringLiteral("Put a number in."));
        type(page, "value", QStringLiteral("150"));
        inSheet<QPushButton>(page, "save")->click();
        // A stored offer is changed with PUT under its own id. The desk holds no o1 and so answers
        // 404, which does not matter here: the test reads what was sent, not what came of it.
        QTRY_COMPARE(rig.server.countOf("PUT", "/promotions/o1"), 1);
        const json::bj::object body =
            rig.server.requestsTo("PUT", "/promotions/o1").front().json().as_object();
        QCOMPARE(json::toQString(body.at("scope").as_string()), QStringLiteral("ALL"));
        QVERIFY(body.at("productIds").as_array().empty());
        // to_number takes a JSON integer as well as a decimal, so the check is on the value and
        // not on whether it went out as 150 or 150.0.
        QCOMPARE(body.at("value").to_number<double>(), 150.0);
        // A stopped offer stays stopped when changed.
        QCOMPARE(body.at("active").as_bool(), false);
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // A refused save keeps the sheet and its fields; a second press while a
    // save runs sends nothing more.
    void offerSaveFailsAndDoesNotRepeat()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        PromotionService promotions(rig.client);
        auto *page = new QWidget;
        rig.navigator.push(page);
        // This reply takes the place of the desk's own. Its 300 ms delay is the window in which
        // the disabled buttons and the second press are checked.
        rig.server.reply("POST", "/promotions",
                         Reply::json(R"({"error":"That name is taken."})", 400).delayed(300));
        auto *sheet = new OfferSheet(page, promotions, {.currency = QStringLiteral("GHS")});
        sheet->open();
        type(page, "name", QStringLiteral("Easter"));
        type(page, "value", QStringLiteral("15"));
        auto *save = inSheet<QPushButton>(page, "save");
        save->click();
        // Checked straight after click(), without a wait: the button has to be disabled while the
        // press itself is handled, or a quick second press would get through.
        QVERIFY(!save->isEnabled());
        QVERIFY(!inSheet<QPushButton>(page, "cancel")->isEnabled());
        save->click();
        // The button coming back marks the end of the refused save; the checks below would be too
        // early before that.
        QTRY_VERIFY(save->isEnabled());
        QCOMPARE(rig.server.countOf("POST", "/promotions"), 1);
        QVERIFY(BottomSheet::current(page));
        auto *error = inSheet<QLabel>(page, "error");
        QVERIFY(error->isVisible());
        QVERIFY(error->text().contains(QStringLiteral("That name is taken.")));
        QCOMPARE(inSheet<QLineEdit>(page, "name")->text(), QStringLiteral("Easter"));
        QVERIFY(inSheet<QPushButton>(page, "cancel")->isEnabled());
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // An offer saved on the screen changes what the till charges once it
    // reads the running offers again.
    void savedOfferPricesTheCart()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        rig.cacheProducts(QStringLiteral(R"([{"id":"p1","sku":"SKU-1","name":"Tea","basePrice":10}])"));
        auto *screen = rig.open<OffersScreen>();
        auto *list = rig.child<ui::RecordListView>("offersList");
        QTRY_COMPARE(list->state(), ui::RecordListView::State::empty);

        pos::CartProvider cart(rig.database);
        const Product tea = Product::fromJson(
            objectOf(QStringLiteral(R"({"id":"p1","sku":"SKU-1","name":"Tea","basePrice":10})")));
        cart.addProduct(tea);
        QCOMPARE(cart.total(), 10.0);

        rig.child<QPushButton>("newOffer")->click();
        QTRY_VERIFY(BottomSheet::current(screen));
        // No kind is picked, so the sheet's starting kind applies; the list text further down
        // shows that it is percent off.
        type(screen, "name", QStringLiteral("Tea week"));
        type(screen, "value", QStringLiteral("20"));
        inSheet<QPushButton>(screen, "scopeChips_ALL")->click();
        inSheet<QPushButton>(screen, "save")->click();
        // The list leaves its empty state once the save has been answered and the new offer is
        // shown, so this wait covers both.
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("20% off on everything"));

        PromotionService promotions(rig.client);
        QList<Offer> offers;
        // The desk picks the active offers out of what the sheet posted, so the cart is priced
        // from a record that has been through the service.
        for (const json::bj::object &o : test::wait(promotions.active()))
            offers.append(Offer::fromJson(o));
        // The tea is already in the cart, and its price follows the new offers at once: 10 less 20
        // percent is 8.
        cart.setOffers(offers);
        QCOMPARE(cart.total(), 8.0);
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    void offersList()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        // The slash in the id a/b would split the path if it were sent bare. The second offer is
        // inactive though marked as running, and it has no dates, which the list must put up with.
        desk.setPromotions(
            QStringLiteral(
                R"([{"id":"a/b","name":"Old deal","kind":"PERCENT_OFF","value":5,"scope":"ALL","active":true,"running":true,)") +
            kUtcRange +
            QStringLiteral(
                R"(},{"id":"s1","name":"Gone","kind":"PERCENT_OFF","value":5,"scope":"ALL","active":false,"running":true}])"));
        rig.open<OffersScreen>();
        auto *list = rig.child<ui::RecordListView>("offersList");
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        QCOMPARE(list->model()->index(0, 3).data().toString(), QStringLiteral("running now"));
        QCOMPARE(list->model()->index(1, 3).data().toString(), QStringLiteral("stopped"));
        // The stopped offer is struck through; each status in its colour.
        const auto struck = [list](int row) {
            return list->model()->index(row, 0).data(Qt::FontRole).value<QFont>().strikeOut();
        };
        const auto tone = [list](int row) {
            return list->model()->index(row, 3).data(Qt::ForegroundRole).value<QBrush>().color();
        };
        QVERIFY(struck(1));
        QVERIFY(!struck(0));
        QCOMPARE(tone(0), ui::color(ui::ColorRole::success));
        QCOMPARE(tone(1), ui::color(ui::ColorRole::error));
        auto *stop = rig.child<QPushButton>("stop");
        // A stopped offer cannot be stopped again, but it can still be changed.
        selectRow(list, 1);
        QVERIFY(!stop->isEnabled());
        QVERIFY(rig.child<QPushButton>("change")->isEnabled());
        selectRow(list, 0);
        QVERIFY(stop->isEnabled());
        stop->click();
        QTRY_VERIFY(test::openConfirm(list));
        QVERIFY(test::answerConfirm(list, true));
        // Requests are looked up by their decoded path; the raw path shows that the slash in the
        // id travelled as %2F and so stayed inside one segment.
        QTRY_COMPARE(rig.server.requestsTo("DELETE", "/promotions/a/b").size(), size_t(1));
        QCOMPARE(rig.server.requestsTo("DELETE", "/promotions/a/b").front().rawPath,
                 std::string("/promotions/a%2Fb"));
        // The screen reads once on opening and again after the stop. The desk keeps the stopped
        // offer in its place, so row 0 is still the one to look at.
        QTRY_COMPARE(rig.server.countOf("GET", "/promotions"), 2);
        QTRY_COMPARE(list->model()->index(0, 3).data().toString(), QStringLiteral("stopped"));
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    void offersLoadFails()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        // The offers themselves are still answered by the desk. A failure of the categories alone
        // is enough to put the whole list in its failed state.
        rig.server.reply("GET", "/product-categories",
                         Reply::json(R"({"error":"Categories are resting."})", 500));
        rig.open<OffersScreen>();
        auto *list = rig.child<ui::RecordListView>("offersList");
        QTRY_COMPARE(list->state(), ui::RecordListView::State::failed);
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // Unlike an offer's body, this one leaves out what was not filled in: a blank minimum, an
    // empty note and a missing expiry have no member at all.
    void voucherBody_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QStringList>("fields"); // value, minSpend, note, count
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<QString>("accra");
        QTest::addColumn<QString>("berlin");
        // The percent switch is on, but a gift card holds an amount, so percentOff goes out as
        // false.
        QTest::newRow("gift card, bare") << "BALANCE" << true << QStringList{"50", " ", "", "3"} << QDate()
                                         << R"({"kind":"BALANCE","value":50.0,"percentOff":false,"count":3})"
                                         << R"({"kind":"BALANCE","value":50.0,"percentOff":false,"count":3})";
        // A minimum that was typed but cannot be read is sent as null, while a blank one is left
        // out. An unreadable count falls back to 1, and the note is trimmed.
        QTest::newRow("minimum in letters, count unreadable")
            << "DISCOUNT" << true << QStringList{"10", "abc", " Sorry ", "x"} << QDate()
            << R"({"kind":"DISCOUNT","value":10.0,"percentOff":true,"minSpend":null,"note":"Sorry","count":1})"
            << R"({"kind":"DISCOUNT","value":10.0,"percentOff":true,"minSpend":null,"note":"Sorry","count":1})";
        // The expiry is the end of the chosen local day: 23:59:59 on 31 December in Berlin is
        // 22:59:59 UTC.
        QTest::newRow("expiry in winter")
            << "DISCOUNT" << false << QStringList{"5", "20", "", "1"} << QDate(2026, 12, 31)
            << R"({"kind":"DISCOUNT","value":5.0,"percentOff":false,"minSpend":20.0,"expiresAt":"2026-12-31T23:59:59.000Z","count":1})"
            << R"({"kind":"DISCOUNT","value":5.0,"percentOff":false,"minSpend":20.0,"expiresAt":"2026-12-31T22:59:59.000Z","count":1})";
        // In July Berlin is two hours ahead, so the offset has to come from the expiry date and
        // not from the day of the run.
        QTest::newRow("expiry in summer")
            << "BALANCE" << false << QStringList{"5", "", "", "1"} << QDate(2026, 7, 1)
            << R"({"kind":"BALANCE","value":5.0,"percentOff":false,"expiresAt":"2026-07-01T23:59:59.000Z","count":1})"
            << R"({"kind":"BALANCE","value":5.0,"percentOff":false,"expiresAt":"2026-07-01T21:59:59.000Z","count":1})";
    }
    void voucherBody()
    {
        QFETCH(QString, kind);
        QFETCH(bool, percent);
        QFETCH(QStringList, fields);
        // An invalid date in a row stands for no expiry; the draft then gets an empty optional.
        QFETCH(QDate, expiry);
        QFETCH(QString, accra);
        QFETCH(QString, berlin);
        const VoucherDraft d{.kind = kind,
                             .percentOff = percent,
                             .value = fields[0],
                             .minSpend = fields[1],
                             .note = fields[2],
                             .count = fields[3],
                             .expiry =
                                 expiry.isValid() ? std::optional(voucherExpiry(expiry)) : std::nullopt};
        // There is no clientUuid in this text, although the request looked at in issueVouchers
        // carries one.
        QCOMPARE(bodyText(pricing::voucherBatch(d).toJson()), this->berlin() ? berlin : accra);
    }

    // An empty expected text means no error. The value and the count are checked by separate
    // functions, so one row can cover an unrelated case of each.
    void voucherRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("valueError");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("countError");
        const QString number = QStringLiteral("Put a number in.");
        const QString bounds = QStringLiteral("Between 1 and 200.");
        QTest::newRow("gift card of 0") << "BALANCE" << false << "0" << number << "1"
                                        << "";
        QTest::newRow("letters") << "BALANCE" << false << "ten" << number << "ten" << bounds;
        // 150 is over the limit for a percentage, and 200 is the highest count allowed. The next
        // row has the same 150 as an amount, where that limit does not apply, with a count of 0
        // just below the range.
        QTest::newRow("percent over 100") << "DISCOUNT" << true << "150"
                                          << "A percentage cannot be over 100."
                                          << "200"
                                          << "";
        QTest::newRow("amount of 150") << "DISCOUNT" << false << "150"
                                       << ""
                                       << "0" << bounds;
        QTest::newRow("100 percent, 201 of them") << "DISCOUNT" << true << "100"
                                                  << ""
                                                  << "201" << bounds;
    }
    void voucherRules()
    {
        QFETCH(QString, kind);
        QFETCH(bool, percent);
        QFETCH(QString, value);
        QFETCH(QString, valueError);
        QFETCH(QString, count);
        QFETCH(QString, countError);
        QCOMPARE(voucherValueError(kind, percent, value).value_or(QString()), valueError);
        QCOMPARE(voucherCountError(count).value_or(QString()), countError);
    }

    void voucherSubtitle_data()
    {
        QTest::addColumn<QString>("voucher");
        QTest::addColumn<QString>("expected");
        // The amount left appears because 20 differs from 50, and the minimum of 99.5 is rounded
        // to 100. An expiry at 10:00 UTC falls on 1 January in both zones, so one expected text
        // will do.
        QTest::newRow("gift card, part spent")
            << R"({"kind":"BALANCE","value":50,"balance":20,"minSpend":99.5,"expiresAt":"2027-01-01T10:00:00Z","note":"Xmas"})"
            << "Gift card GHS 50.00  \u00b7  GHS 20.00 left  \u00b7  over GHS 100  \u00b7  expires 1 Jan "
               "2027  \u00b7  Xmas";
        // With the balance equal to the value nothing has been spent, so the "left" part is
        // dropped.
        QTest::newRow("gift card untouched") << R"({"kind":"BALANCE","value":50,"balance":50})"
                                             << "Gift card GHS 50.00";
        QTest::newRow("percent") << R"({"kind":"DISCOUNT","value":10.0,"percentOff":true})"
                                 << "Discount 10%";
        QTest::newRow("amount") << R"({"kind":"DISCOUNT","value":5,"percentOff":false,"note":""})"
                                << "Discount GHS 5.00";
    }
    void voucherSubtitle()
    {
        QFETCH(QString, voucher);
        QFETCH(QString, expected);
        QCOMPARE(pricing::voucherSubtitle(Voucher::fromJson(objectOf(voucher)), QStringLiteral("GHS")),
                 expected);
    }

    // Counts per state, cancel only for a usable voucher, copying a code.
    void vouchersList()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        // The state "odd" has no chip of its own and shows up under All: the four known states add
        // up to 2 + 1 + 1 + 1 = 5, while All says 6. The first id has a space and a slash to try
        // the encoding of the path.
        desk.setVouchers(QStringLiteral(
            R"([{"id":"v 1/x","code":"AAA","kind":"BALANCE","value":5,"state":"ready"},
                {"id":"v2","code":"BBB","kind":"BALANCE","value":5,"state":"used"},
                {"id":"v3","code":"CCC","kind":"BALANCE","value":5,"state":"expired"},
                {"id":"v4","code":"DDD","kind":"BALANCE","value":5,"state":"cancelled"},
                {"id":"v5","code":"EEE","kind":"BALANCE","value":5,"state":"odd"},
                {"id":"v6","code":"FFF","kind":"DISCOUNT","value":5,"state":"ready"}])"));
        rig.open<VouchersScreen>();
        auto *list = rig.child<ui::RecordListView>("vouchersList");
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        const QStringList labels{"Ready (2)", "Used (1)", "Expired (1)", "Cancelled (1)", "All (6)"};
        // Labels are matched to chips by position, so they must stand in the order that
        // voucherFilters() gives.
        for (int i = 0; i < labels.size(); ++i) {
            const QByteArray name = "filterChips_" + voucherFilters()[i].toLatin1();
            QCOMPARE(rig.child<QPushButton>(name.constData())->text(), labels[i]);
        }
        QCOMPARE(list->model()->rowCount(), 2);
        rig.child<QPushButton>("filterChips_all")->click();
        QCOMPARE(list->model()->rowCount(), 6);
        // Each state in a colour of its own.
        QHash<QString, QColor> tones;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            tones.insert(list->model()->index(row, 2).data().toString(),
                         list->model()->index(row, 2).data(Qt::ForegroundRole).value<QBrush>().color());
        QCOMPARE(tones.value(QStringLiteral("ready")), ui::color(ui::ColorRole::success));
        QCOMPARE(tones.value(QStringLiteral("cancelled")), ui::color(ui::ColorRole::error));
        const QList<QColor> four{tones.value(QStringLiteral("ready")), tones.value(QStringLiteral("used")),
                                 tones.value(QStringLiteral("expired")), tones.value(QStringLiteral("cancelled"))};
        // A state missing from the table would give an invalid colour, which the first check
        // catches. The inner loop starts at i + 1, so a pair is compared once and no colour is
        // compared with itself.
        for (int i = 0; i < four.size(); ++i) {
            QVERIFY(four[i].isValid());
            for (int j = i + 1; j < four.size(); ++j)
                QVERIFY(four[i] != four[j]);
        }
        auto *cancel = rig.child<QPushButton>("cancelVoucher");
        // Under All, row 4 is v5 with the state "odd": a state the screen does not know is treated
        // as not usable. Row 1, tried next, is the used voucher.
        selectRow(list, 4);
        QVERIFY(!cancel->isEnabled());
        selectRow(list, 1);
        QVERIFY(!cancel->isEnabled());
        rig.child<QPushButton>("copyCode")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("BBB"));
        selectRow(list, 0);
        QVERIFY(cancel->isEnabled());
        cancel->click();
        QTRY_VERIFY(test::openConfirm(list));
        QVERIFY(test::answerConfirm(list, true));
        QTRY_COMPARE(rig.server.requestsTo("POST", "/vouchers/v 1/x/void").size(), size_t(1));
        QCOMPARE(rig.server.requestsTo("POST", "/vouchers/v 1/x/void").front().rawPath,
                 std::string("/vouchers/v%201%2Fx/void"));
        // One voucher moves from Ready to Cancelled, 2 to 1 and 1 to 2. The choice of All outlasts
        // the refresh, so there are still 6 rows.
        QTRY_COMPARE(rig.child<QPushButton>("filterChips_ready")->text(), QStringLiteral("Ready (1)"));
        QCOMPARE(rig.child<QPushButton>("filterChips_cancelled")->text(), QStringLiteral("Cancelled (2)"));
        QCOMPARE(list->model()->rowCount(), 6);
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    void vouchersNoneReady()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        desk.setVouchers(
            QStringLiteral(R"([{"id":"v2","code":"BBB","kind":"BALANCE","value":5,"state":"used"}])"));
        rig.open<VouchersScreen>();
        auto *list = rig.child<ui::RecordListView>("vouchersList");
        // The desk holds a voucher, yet the list counts as empty: the state describes the rows the
        // filter leaves. The screen stays on Ready instead of moving to a filter that has some.
        QTRY_COMPARE(list->state(), ui::RecordListView::State::empty);
        QCOMPARE(rig.child<QPushButton>("filterChips_ready")->text(), QStringLiteral("Ready (0)"));
        QVERIFY(rig.child<QPushButton>("filterChips_ready")->isChecked());
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // Issuing a batch: the body sent, the dialog of codes, "Copy" joins them.
    void issueVouchers()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        auto *screen = rig.open<VouchersScreen>();
        auto *list = rig.child<ui::RecordListView>("vouchersList");
        QTRY_COMPARE(list->state(), ui::RecordListView::State::empty);
        rig.child<QPushButton>("issueVouchers")->click();
        QTRY_VERIFY(BottomSheet::current(screen));
        inSheet<QPushButton>(screen, "kindChips_DISCOUNT")->click();
        inSheet<QPushButton>(screen, "percentChips_percent")->click();
        // Refused as a percentage, 150 stays in the field and is accepted as an amount once the
        // kind has changed.
        type(screen, "value", QStringLiteral("150"));
        type(screen, "count", QStringLiteral("3"));
        inSheet<QPushButton>(screen, "issue")->click();
        QCOMPARE(inSheet<QLabel>(screen, "valueError")->text(),
                 QStringLiteral("A percentage cannot be over 100."));
        // Back to a gift card: the percent switch is not sent.
        inSheet<QPushButton>(screen, "kindChips_BALANCE")->click();
        inSheet<QPushButton>(screen, "issue")->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/vouchers"), 1);
        // One batch per client UUID: the service answers a repeat with the batch it made.
        json::bj::object sent = rig.server.requestsTo("POST", "/vouchers").front().json().as_object();
        // 36 characters are 32 hex digits and 4 hyphens, so the UUID is sent without braces, which
        // would make it 38.
        QCOMPARE(json::toQString(sent.at("clientUuid").as_string()).size(), 36);
        sent.erase("clientUuid");
        QCOMPARE(bodyText(sent),
                 QStringLiteral(R"({"kind":"BALANCE","value":150.0,"percentOff":false,"count":3})"));
        VouchersIssuedDialog *dialog = nullptr;
        // The dialog does not exist until the reply is in, so the search is part of the condition
        // and is repeated until it finds one that is visible.
        QTRY_VERIFY((dialog = screen->window()->findChild<VouchersIssuedDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("title"))->text(),
                 QStringLiteral("3 vouchers issued"));
        dialog->findChild<QPushButton *>(QStringLiteral("copy"))->click();
        // The desk is new, so its counter gives 1 to 3. The codes are joined by line breaks, with
        // none after the last.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CODE1\nCODE2\nCODE3"));
        QTRY_COMPARE(list->model()->rowCount(), 3);
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // While a stop or a cancel runs, choosing another row keeps the actions
    // disabled: one press, one request.
    void endingRunsOnce_data()
    {
        QTest::addColumn<bool>("offers");
        QTest::newRow("stopping an offer") << true;
        QTest::newRow("cancelling a voucher") << false;
    }
    void endingRunsOnce()
    {
        QFETCH(bool, offers);
        ScreenRig rig;
        PricingDesk desk(rig.server);
        if (offers) {
            // Both records could be ended, so choosing the second row would enable the button if
            // nothing were running. The voucher branch is set up the same way.
            desk.setPromotions(QStringLiteral(
                R"([{"id":"o1","name":"One","kind":"PERCENT_OFF","value":5,"scope":"ALL","active":true},
                    {"id":"o2","name":"Two","kind":"PERCENT_OFF","value":5,"scope":"ALL","active":true}])"));
            // The 400 ms keep the request open long enough to choose the other row and press
            // again.
            rig.server.reply("DELETE", "^/promotions/.+$", Reply::empty().delayed(400));
            rig.open<OffersScreen>();
        } else {
            desk.setVouchers(
                QStringLiteral(R"([{"id":"v1","code":"AAA","kind":"BALANCE","value":5,"state":"ready"},
                                                {"id":"v2","code":"BBB","kind":"BALANCE","value":5,"state":"ready"}])"));
            rig.server.reply("POST", "^/vouchers/.+/void$", Reply::empty().delayed(400));
            rig.open<VouchersScreen>();
        }
        auto *list = rig.child<ui::RecordListView>(offers ? "offersList" : "vouchersList");
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        auto *end = rig.child<QPushButton>(offers ? "stop" : "cancelVoucher");
        selectRow(list, 0);
        end->click();
        QTRY_VERIFY(test::openConfirm(list));
        QVERIFY(test::answerConfirm(list, true));
        // The wait is for the request to start after the confirmation. From here on the checks are
        // immediate, since they have to fall inside the delay.
        QTRY_VERIFY(!end->isEnabled());
        selectRow(list, 1);
        QVERIFY(!end->isEnabled());
        end->click();
        // A press that got through would ask for confirmation first, so an open question here
        // would be the earliest sign of a second run.
        QVERIFY(!test::openConfirm(list));
        const std::string first = offers ? "/promotions/o1" : "/vouchers/v1/void";
        const std::string second = offers ? "/promotions/o2" : "/vouchers/v2/void";
        const std::string method = offers ? "DELETE" : "POST";
        QTRY_COMPARE(rig.server.countOf(method, first), 1);
        // Read again once it ended: the actions follow the chosen row again.
        QTRY_COMPARE(rig.server.countOf("GET", offers ? "/promotions" : "/vouchers"), 2);
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        selectRow(list, 1);
        QTRY_VERIFY(end->isEnabled());
        QCOMPARE(rig.server.countOf(method, second), 0);
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // Escape or a click beside the sheet while an issue runs leave it open:
    // the vouchers the service made are still shown.
    void issueNotDismissedWhileSaving()
    {
        ScreenRig rig;
        PricingDesk desk(rig.server);
        // The delay leaves time to try Escape and the click before the reply comes in.
        rig.server.reply(
            "POST", "/vouchers",
            Reply::json(R"([{"id":"v9","code":"LATE1","kind":"BALANCE","value":5,"state":"ready"}])", 201)
                .delayed(400));
        auto *screen = rig.open<VouchersScreen>();
        QTRY_COMPARE(rig.child<ui::RecordListView>("vouchersList")->state(),
                     ui::RecordListView::State::empty);
        rig.child<QPushButton>("issueVouchers")->click();
        QTRY_VERIFY(BottomSheet::current(screen));
        BottomSheet *sheet = BottomSheet::current(screen);
        type(screen, "value", QStringLiteral("5"));
        inSheet<QPushButton>(screen, "issue")->click();
        QTest::keyClick(sheet, Qt::Key_Escape);
        // A point near the corner of the backdrop lies beside the sheet, where a click would
        // normally close it.
        QTest::mouseClick(screen->window()->findChild<QWidget *>(QStringLiteral("sheetBackdrop")),
                          Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(BottomSheet::current(screen), sheet);
        VouchersIssuedDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->window()->findChild<VouchersIssuedDialog *>()) && dialog->isVisible());
        QVERIFY(!BottomSheet::current(screen));
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // Closed while a request hangs: nothing shown, nothing more sent, no crash.
    void closedWhileHanging_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("offers load") << "offers load";
        QTest::newRow("offer save") << "offer save";
        QTest::newRow("vouchers load") << "vouchers load";
        QTest::newRow("voucher issue") << "voucher issue";
        QTest::newRow("manager tab switch") << "tab switch";
    }
    void closedWhileHanging()
    {
        QFETCH(QString, what);
        ScreenRig rig;
        PricingDesk desk(rig.server);
        // The tab switch hangs both reads, so the first page is left with its read open and the
        // second starts one too. The save rows hang the POST alone, because their lists must
        // finish loading before the sheet is opened.
        if (what == u"offers load" || what == u"tab switch")
            rig.server.reply("GET", "/promotions", Reply::hang());
        if (what == u"vouchers load" || what == u"tab switch")
            rig.server.reply("GET", "/vouchers", Reply::hang());
        if (what == u"offer save")
            rig.server.reply("POST", "/promotions", Reply::hang());
        if (what == u"voucher issue")
            rig.server.reply("POST", "/vouchers", Reply::hang());
        QWidget *screen = nullptr;
        if (what.startsWith(u"offer"))
            screen = rig.open<OffersScreen>();
        else if (what == u"tab switch")
            screen = rig.open<PricingManager>();
        else
            screen = rig.open<VouchersScreen>();
        if (what == u"offer save" || what == u"voucher issue") {
            const bool offers = what == u"offer save";
            auto *list = rig.child<ui::RecordListView>(offers ? "offersList" : "vouchersList");
            QTRY_COMPARE(list->state(), ui::RecordListView::State::empty);
            rig.child<QPushButton>(offers ? "newOffer" : "issueVouchers")->click();
            QTRY_VERIFY(BottomSheet::current(screen));
            if (offers)
                type(screen, "name", QStringLiteral("Hung"));
            type(screen, "value", QStringLiteral("5"));
            auto *save = inSheet<QPushButton>(screen, offers ? "save" : "issue");
            save->click();
            save->click();
            QTRY_COMPARE(rig.server.countOf("POST", offers ? "/promotions" : "/vouchers"), 1);
        }
        if (what == u"tab switch") {
            // The first read must have arrived before the switch; otherwise there would be nothing
            // hanging to leave behind.
            QTRY_COMPARE(rig.server.countOf("GET", "/promotions"), 1);
            rig.child<QPushButton>("pricingTabsStrip_vouchers")->click();
            QTRY_COMPARE(rig.server.countOf("GET", "/vouchers"), 1);
        } else {
            QTRY_VERIFY(rig.server.requests().size() >= 1);
        }
        // Every request the page starts reaches the service before it closes.
        size_t before = 0;
        // Polls until 200 ms pass without a new request. The settled count stays in before, and
        // the check after closing compares against it.
        do {
            before = rig.server.requests().size();
            QTest::qWait(200);
        } while (rig.server.requests().size() != before);
        rig.closeTop();
        // The client's own deadline ends the hung requests (a dropped
        // connection would make the network layer send a read once more).
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 10000);
        // A last turn of the event loop gives late callbacks the chance to send something, which
        // the count below would show.
        QTest::qWait(50);
        QCOMPARE(rig.server.requests().size(), before);
        QCOMPARE(rig.navigator.depth(), 0);
    }

private:
};

int main(int argc, char **argv)
{
    // Widgets need the application object to exist first, and the runs in both zones share this
    // one.
    QApplication app(argc, argv);
    // The class goes in as a type because a test object is given its zone when it is made. The
    // result becomes the exit code of the program.
    return test::runInEachZone<TestPricingScreens>(argc, argv);
}

#include "tst_pricing_screens.moc"
