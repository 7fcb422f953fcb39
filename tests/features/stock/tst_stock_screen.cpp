// The stock screen on the in-process stand-in: the segments once the three
// lists loaded (and a spinner, or the failure with "Retry", instead of
// them), the On Hand rows and filters, the low warning leading to the low
// items, the locations with their units; adjustments sent, queued offline
// and uploaded once, or kept open with their UUID after a refusal;
// movements refused offline (nothing queued) and retried under one UUID;
// a movement to the branch it comes from refused on the form; a refused
// location save keeping what was typed; and the products shown while the
// stock items hang.
#include "screen_shot.h"
#include "stock_screen_rig.h"

#include "features/stock/catalogue/catalog_model.h"
#include "features/stock/catalogue/product_catalog.h"
#include "features/stock/levels/location_dialog.h"
#include "features/stock/levels/location_list_page.h"
#include "features/stock/levels/stock_on_hand_model.h"
#include "features/stock/levels/stock_on_hand_page.h"
#include "features/stock/movements/adjustment_dialog.h"
#include "features/stock/movements/movement_dialog.h"

#include "core/async.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/outbox_store.h"
#include "shared/icons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/notice.h"
#include "shared/ui/row_texts.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/stat_card.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <mutex>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// Each shown row as "title | subtitle | figure | note | glyph".
QStringList shownRows(const QAbstractItemModel *m)
{
    // A glyph inside a badge counts as no glyph, so the last field speaks of stock warnings alone.
    // Empty fields keep their separators: a row with neither note nor warning ends in " |  | ".
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        const ui::RowTexts t = ui::rowTextsAt(m->index(r, 0));
        const std::optional<Glyph> glyph = t.glyphInBadge ? std::nullopt : t.glyph;
        out << QStringList{t.title, t.subtitle, t.figure, t.caption,
                           glyph == Glyph::removeShoppingCart ? QStringLiteral("out")
                           : glyph == Glyph::warningAmber     ? QStringLiteral("low")
                                                              : QString()}
                   .join(QStringLiteral(" | "));
    }
    return out;
}

// The tests compare this value between requests to tell a retry of one entry from a new entry.
QString uuidOf(const RecordedRequest &r)
{
    return json::text(r.json().as_object(), "clientUuid");
}

} // namespace

// Each test builds its own rig, so request counts start at zero and the load on opening is the
// first one counted. Widgets are found by object name, which makes those names part of what the
// tests rely on.
class TestStockScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onHandShowsEachLocationOrAllGrouped()
    {
        StockScreenRig rig;
        StockScreen *screen = rig.openLoaded();
        QCOMPARE(screen->segment(), int(StockScreen::products));
        // The number at the end of the button's name is the segment's value: 2 is On Hand, and 1
        // is the summary in the next test.
        QTest::mouseClick(rig.child<QPushButton>("stockSegments_2"), Qt::LeftButton);
        QCOMPARE(screen->segment(), int(StockScreen::onHand));
        const QAbstractItemModel *rows = rig.child<QListView>("onHandList")->model();
        // With all locations chosen there is one row per product: Milo's 4 and 2.50 add up to
        // 6.50. An item whose branch is not in the list shows the branch id, "b-gone", instead of
        // being dropped. A negative quantity counts as out of stock and also asks for a check.
        QCOMPARE(shownRows(rows), (QStringList{"Milo 400g | Accra Main 4 · kumasi 2.50 | 6.50 |  | ",
                                               "Old stock | b-gone | 7 |  | ",
                                               "Onions | Tema Warehouse | -1 | out of stock · check | out",
                                               "Tee shirt (S) | Accra Main | 0 | out of stock | out"}));
        test::shootScreen(rig.navigator.window(), QStringLiteral("stock-on-hand"));
        // The two low rows are Onions at -1 and the tee shirt at 0.
        QCOMPARE(rig.child<QPushButton>("lowStockChip")->text(), QStringLiteral("Low stock (2)"));
        QVERIFY(rig.child<QPushButton>("orderThese")->isVisibleTo(screen));

        // Branches by name whatever their case: all, Accra Main, kumasi, Tema Warehouse.
        auto *location = rig.child<QComboBox>("onHandLocation");
        QCOMPARE(location->itemText(2), QStringLiteral("kumasi"));
        location->setCurrentIndex(1);
        // A combo box emits activated only when a user picks an entry, not on setCurrentIndex, so
        // the test emits it to stand for the pick.
        Q_EMIT location->activated(1);
        // Within one location Milo shows that branch's 4 instead of the sum, and Onions drops out,
        // which brings the low count from two to one.
        QCOMPARE(shownRows(rows), (QStringList{"Milo 400g | Accra Main | 4 |  | ",
                                               "Tee shirt (S) | Accra Main | 0 | out of stock | out"}));
        QCOMPARE(rig.child<QPushButton>("lowStockChip")->text(), QStringLiteral("Low stock (1)"));
        // The search matches a branch's name; the low count keeps to the location.
        location->setCurrentIndex(0);
        Q_EMIT location->activated(0);
        // Capitals are typed on purpose: the match with "Tema Warehouse" must ignore case.
        StockScreenRig::typeInto(rig.child<QLineEdit>("onHandSearch"), QStringLiteral("TEMA"));
        QCOMPARE(shownRows(rows), (QStringList{"Onions | Tema Warehouse | -1 | out of stock · check | out"}));
        QCOMPARE(rig.child<QPushButton>("lowStockChip")->text(), QStringLiteral("Low stock (2)"));
        StockScreenRig::typeInto(rig.child<QLineEdit>("onHandSearch"), QStringLiteral("bread"));
        QVERIFY(rig.child<QWidget>("noMatchingStock")->isVisibleTo(screen));
        QCOMPARE(rig.child<QLabel>("noMatchTitle")->text(), QStringLiteral("No matching stock"));
        // The search is cleared first, as it would otherwise narrow the low rows too and hide both
        // of them.
        StockScreenRig::typeInto(rig.child<QLineEdit>("onHandSearch"), QString());
        QTest::mouseClick(rig.child<QPushButton>("lowStockChip"), Qt::LeftButton);
        QCOMPARE(rows->rowCount(), 2);

        // Filters survive a reload.
        QTest::mouseClick(rig.child<QToolButton>("refreshStock"), Qt::LeftButton);
        QTRY_VERIFY(!screen->isLoading());
        // One request came from opening the screen and one from the refresh button.
        QCOMPARE(rig.server.countOf("GET", "/stock/items"), 2);
        // Both the filter's state and the rows are checked, since a reload could keep the one and
        // still show the full list.
        QVERIFY(screen->onHandPage()->filter().lowOnly);
        QCOMPARE(rows->rowCount(), 2);
    }

    void summaryWarnsOfLowStockAndLeadsToIt()
    {
        StockScreenRig rig;
        StockScreen *screen = rig.openLoaded();
        QTest::mouseClick(rig.child<QPushButton>("stockSegments_1"), Qt::LeftButton);
        auto *warning = rig.child<ui::Notice>("lowWarning");
        QVERIFY(warning->isVisibleTo(screen));
        QCOMPARE(warning->title(), QStringLiteral("2 item(s) low on stock"));
        // The total is the plain sum over all items, with the negative one taken off and the
        // unknown branch included: 4 + 2.50 + 7 - 1 + 0 = 12.50.
        QCOMPARE(rig.child<QLabel>("totalItemsFigure")->text(), QStringLiteral("12.50"));
        // A click on the notice has to do two things together: change the segment and turn on the
        // low filter, with the chip showing as pressed.
        QTest::mouseClick(warning, Qt::LeftButton);
        QCOMPARE(screen->segment(), int(StockScreen::onHand));
        QVERIFY(screen->onHandPage()->filter().lowOnly);
        QVERIFY(rig.child<QPushButton>("lowStockChip")->isChecked());
    }

    void nothingInStock()
    {
        StockScreenRig rig;
        // The reply is replaced before the screen opens, so that its very first load already gets
        // the empty list.
        rig.server.reply("GET", "/stock/items", Reply::json("[]"));
        StockScreen *screen = rig.openLoaded();
        screen->showSegment(StockScreen::onHand);
        QVERIFY(rig.child<QWidget>("noStockOnHand")->isVisible());
        // With nothing low the chip carries no number at all, not "(0)".
        QCOMPARE(rig.child<QPushButton>("lowStockChip")->text(), QStringLiteral("Low stock"));
        screen->showSegment(StockScreen::summary);
        QVERIFY(rig.child<QWidget>("noStockYet")->isVisible());
        screen->showSegment(StockScreen::locations);
        // Locations come from the branches, so they are still counted when there is no stock.
        QCOMPARE(rig.child<QLabel>("locationCount")->text(), QStringLiteral("3 location(s)"));
    }

    void locationsShowUnitsOnHand()
    {
        StockScreenRig rig;
        StockScreen *screen = rig.openLoaded();
        screen->showSegment(StockScreen::locations);
        // Units are added up per branch: Accra Main has Milo's 4 and the tee shirt's 0. The 7
        // units under "b-gone" belong to no listed branch and appear in no row. An address is
        // added to the second field only where there is one.
        QCOMPARE(shownRows(rig.child<QListView>("locationList")->model()),
                 (QStringList{"Accra Main | Shop • Code: ACC • 12 Ring Road | 4 | items on hand | ",
                              "kumasi | Shop • Code: KSI | 2.50 | items on hand | ",
                              "Tema Warehouse | Warehouse • Code: WH1 | -1 | items on hand | "}));
        test::shootScreen(rig.navigator.window(), QStringLiteral("stock-locations"));
    }

    // The two rows cover both kinds of failure, each on a different list: a refusal shows the
    // server's own text, while a missing answer shows the application's message. Either list
    // failing is enough to fail the load.
    void failedLoadOffersRetry_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("stock refused") << 500 << "/stock/items"
                                       << "Stock is down";
        QTest::newRow("branches without answer") << 0 << "/branches"
                                                 << "No connection to the server.";
    }
    void failedLoadOffersRetry()
    {
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(QString, text);
        StockScreenRig rig;
        const std::string route = path.toStdString();
        rig.server.reply("GET", route,
                         status ? Reply::json(R"({"error":"Stock is down"})", status) : Reply::drop());
        // openLoaded also returns when the load ended in failure, so the error can be read right
        // away.
        StockScreen *screen = rig.openLoaded();
        QCOMPARE(screen->loadError(), std::optional<QString>(text));
        auto *panel = rig.child<QWidget>("stockLoadError");
        QVERIFY(panel->isVisible());
        // The error panel takes the place of the segments; the two are not shown together.
        QVERIFY(!rig.child<QWidget>("stockSegments")->isVisible());
        // Only the failing route is mended, with the body that belongs to its path, before "Retry"
        // is pressed.
        rig.server.reply("GET", route, Reply::json(path == u"/branches" ? kBranches : kStockItems));
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("emptyStateAction")),
                          Qt::LeftButton);
        QTRY_VERIFY(!screen->isLoading() && !screen->loadError());
        QVERIFY(rig.child<QWidget>("stockSegments")->isVisible());
    }

    // One dialog goes through a refusal and then a lost line, and a second dialog is sent
    // normally. The variable status decides what the server does with the next request, so it is
    // set before each click on save.
    void adjustmentIsSentQueuedOrKeptOpen()
    {
        StockScreenRig rig;
        std::mutex guard;
        int status = 0; // 0: the line drops
        rig.server.route("POST", "/stock/adjustments", [&](const RecordedRequest &r) {
            std::lock_guard lock(guard);
            if (status == 0)
                return Reply::drop();
            return status == 201 ? Reply::of(r.json(), 201)
                                 : Reply::json(R"({"error":"Only 4 in stock there."})", status);
        });
        // Each pushed item is answered as applied under the UUID found in its payload, so that the
        // result can be matched to the queued entry.
        rig.server.route("POST", "/sync/push", [](const RecordedRequest &r) {
            boost::json::array results;
            const boost::json::value pushed = r.json();
            for (const boost::json::value &item : pushed.as_array())
                results.push_back(boost::json::object{
                    {"clientUuid", item.as_object().at("payload").as_object().at("clientUuid")},
                    {"status", "applied"}});
            return Reply::of(boost::json::object{{"results", std::move(results)}});
        });
        StockScreen *screen = rig.openLoaded();
        // The dialog is a parameter because the test fills two different ones. The spaces around
        // -3 are there to be trimmed: the body below must hold the number -3.0. Index 1 of the
        // type list is what gets sent as "WASTE".
        const auto fill = [&](QWidget *d) {
            StockScreenRig::pickProduct(d, QStringLiteral("Tee"));
            d->findChild<QComboBox *>(QStringLiteral("adjustType"))->setCurrentIndex(1);
            StockScreenRig::typeInto(d->findChild<QLineEdit *>(QStringLiteral("adjustQuantity")),
                                     QStringLiteral(" -3 "));
        };

        // A refusal keeps the dialog and its UUID for a retry.
        status = 422;
        // The call is started without waiting for it, because the test itself has to work the
        // dialog that it opens.
        startDetached(screen->openAdjustment());
        QDialog *d = nullptr;
        QTRY_VERIFY((d = rig.dialog("adjustmentDialog")));
        fill(d);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("saveAdjustment")), Qt::LeftButton);
        QTRY_COMPARE(static_cast<ui::DialogFrame *>(d)->failureLine()->text(),
                     QStringLiteral("Only 4 in stock there."));
        QVERIFY(d->isVisible());
        const std::string sent = rig.lastBody("POST", "/stock/adjustments");
        boost::json::object body = json::parse(sent).as_object();
        const QString uuid = json::text(body, "clientUuid");
        // The UUID is new on every run, so it is taken out before the rest of the body is compared
        // as text.
        body.erase("clientUuid");
        // No variant was picked for the tee shirt, and this is sent as an explicit null. The empty
        // reason is sent too rather than left out.
        QCOMPARE(
            QString::fromStdString(json::writeJson(body)),
            QStringLiteral(
                R"({"branchId":"b-acc","productId":"p2","variantId":null,"quantity":-3.0,"type":"WASTE","reason":""})"));

        // No answer: queued under the same UUID, the dialog closes, the list reloads.
        status = 0;
        // The same dialog is saved again without any field being touched, so whatever it sends now
        // comes from what it kept after the refusal.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("saveAdjustment")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.dialog("adjustmentDialog"), 8000);
        // The screen reads the outcome an event after the dialog hides.
        QTRY_COMPARE(
            rig.snack(),
            QStringLiteral("No connection - the correction is saved here and sent when the line returns."));
        // The refusal did not reload the list: the second request comes only after the correction
        // was queued.
        QTRY_COMPARE(rig.server.countOf("GET", "/stock/items"), 2);
        const auto posts = rig.server.requestsTo("POST", "/stock/adjustments");
        // One post was refused and one dropped. A third would mean that the dropped one had been
        // sent again on its own besides being queued.
        QCOMPARE(posts.size(), size_t(2));
        QCOMPARE(uuidOf(posts[1]), uuid);
        // This store reads the same database as the rig's engine, so it sees what the dialog
        // queued.
        db::OutboxStore outbox(rig.database);
        const QList<db::OutboxItem> queued = wait(outbox.pending());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.front().entity, QStringLiteral("stock_adjustment"));
        QCOMPARE(queued.front().clientUuid, uuid);
        // Uploaded once when the line returns.
        wait(rig.engine.pushPending());
        // The second push finds an empty queue and must make no request, which is why the server
        // counts one.
        wait(rig.engine.pushPending());
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 1);
        QCOMPARE(wait(rig.engine.pendingCount()), 0);

        // Sent: no message, a new UUID for a new adjustment.
        status = 201;
        startDetached(screen->openAdjustment());
        QTRY_VERIFY((d = rig.dialog("adjustmentDialog")));
        fill(d);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("saveAdjustment")), Qt::LeftButton);
        QTRY_VERIFY(!rig.dialog("adjustmentDialog"));
        // The three loads are the opening, the reload after queueing and the reload after sending;
        // uploading the queue added none.
        QTRY_COMPARE(rig.server.countOf("GET", "/stock/items"), 3);
        QVERIFY(uuidOf(rig.server.requestsTo("POST", "/stock/adjustments").back()) != uuid);
    }

    // An empty error text in a row means that no message may be shown there, so each row also
    // checks that the other field stays quiet. The first row wants both messages at once, not just
    // the first one found.
    void adjustmentFieldChecks_data()
    {
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("productError");
        QTest::addColumn<QString>("quantityError");
        QTest::newRow("nothing filled: both messages") << false << ""
                                                       << "Select a product"
                                                       << "Enter a valid quantity";
        QTest::newRow("zero") << true << "0"
                              << ""
                              << "Quantity cannot be zero";
        QTest::newRow("not a number") << true << "3x"
                                      << ""
                                      << "Enter a valid quantity";
    }
    void adjustmentFieldChecks()
    {
        // When product is false the picker is left alone, which is how the missing product comes
        // about.
        QFETCH(bool, product);
        QFETCH(QString, quantity);
        QFETCH(QString, productError);
        QFETCH(QString, quantityError);
        StockScreenRig rig;
        StockScreen *screen = rig.openLoaded();
        startDetached(screen->openAdjustment());
        QDialog *d = nullptr;
        QTRY_VERIFY((d = rig.dialog("adjustmentDialog")));
        if (product)
            StockScreenRig::pickProduct(d, QStringLiteral("Milo"));
        StockScreenRig::typeInto(d->findChild<QLineEdit *>(QStringLiteral("adjustQuantity")), quantity);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("saveAdjustment")), Qt::LeftButton);
        // A label that does not exist and one that is hidden both read as an empty text, so the
        // check does not depend on how the dialog takes a message away.
        const auto errorOf = [d](const char *name) {
            auto *l = d->findChild<QLabel *>(QLatin1String(name));
            return l && l->isVisibleTo(d) ? l->text() : QString();
        };
        QCOMPARE(errorOf("stockProductError"), productError);
        QCOMPARE(errorOf("adjustQuantityError"), quantityError);
        QVERIFY(d->isVisible());
        test::shootScreen(
            d, QStringLiteral("adjustment-errors-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // The open type list is pictured in one row of the table only, since it looks the same in
        // the others. Ordinary runs skip this block.
        if (test::shootingScreens() && quantity == u"0") {
            auto *type = d->findChild<QComboBox *>(QStringLiteral("adjustType"));
            type->showPopup();
            test::shootScreen(d, QStringLiteral("adjustment-type-open"));
            type->hidePopup();
        }
        // The check happens before anything is sent: a wrong field must cost no request.
        QCOMPARE(rig.server.countOf("POST", "/stock/adjustments"), 0);
        // A product without variants shows no variant field; the tee shirt does.
        QVERIFY(!d->findChild<QWidget *>(QStringLiteral("stockVariantField"))->isVisibleTo(d));
        // Picking another product in the open dialog must bring up the variant field, even after
        // one without variants was chosen.
        StockScreenRig::pickProduct(d, QStringLiteral("Tee"));
        QVERIFY(d->findChild<QWidget *>(QStringLiteral("stockVariantField"))->isVisibleTo(d));
        d->reject();
    }

    // A movement differs from an adjustment when the line is down: it stays in the dialog with its
    // failure and is not put in the queue. The retry must still carry the first UUID.
    void movementIsNeverQueuedAndRetriedUnderOneUuid()
    {
        StockScreenRig rig;
        // The flag is atomic because the route's handler reads it while the test changes it.
        std::atomic<bool> online = false;
        rig.server.route("POST", "/stock/movements", [&](const RecordedRequest &r) {
            return online ? Reply::of(r.json(), 201) : Reply::drop();
        });
        StockScreen *screen = rig.openLoaded();
        startDetached(screen->openMovement());
        QDialog *d = nullptr;
        QTRY_VERIFY((d = rig.dialog("movementDialog")));
        if (test::shootingScreens()) {
            auto *to = d->findChild<QComboBox *>(QStringLiteral("moveTo"));
            to->showPopup();
            test::shootScreen(d, QStringLiteral("movement-branches-open"));
            to->hidePopup();
        }
        StockScreenRig::pickProduct(d, QStringLiteral("Milo"));
        StockScreenRig::typeInto(d->findChild<QLineEdit *>(QStringLiteral("moveQuantity")),
                                 QStringLiteral("2.5"));
        // The button is kept for the second click, as the retry has to come from the same open
        // dialog.
        auto *create = d->findChild<QPushButton *>(QStringLiteral("createMovement"));
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<ui::DialogFrame *>(d)->failureLine()->text(),
                                  QStringLiteral("No connection to the server."), 8000);
        QVERIFY(d->isVisible());
        QCOMPARE(wait(rig.engine.pendingCount()), 0);
        const QString uuid = uuidOf(rig.server.requestsTo("POST", "/stock/movements").front());
        QVERIFY(!uuid.isEmpty());
        // The source branch was never chosen. It must be sent as null and not left out: at()
        // throws if the key is missing.
        QCOMPARE(json::writeJson(
                     json::parse(rig.lastBody("POST", "/stock/movements")).as_object().at("fromBranchId")),
                 std::string("null"));

        online = true;
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_VERIFY(!rig.dialog("movementDialog"));
        QTRY_COMPARE(
            rig.snack(),
            QStringLiteral(
                "Movement created (in transit). Receive it at the destination branch to apply stock."));
        // The first attempt was dropped and the second answered, so exactly two requests arrived
        // and neither was repeated on its own.
        const auto posts = rig.server.requestsTo("POST", "/stock/movements");
        QCOMPARE(posts.size(), size_t(2));
        QCOMPARE(uuidOf(posts[1]), uuid);
        // The failed attempt reloaded nothing; the second load follows the movement that was
        // accepted.
        QTRY_COMPARE(rig.server.countOf("GET", "/stock/items"), 2);
        QCOMPARE(wait(rig.engine.pendingCount()), 0);
    }

    // The catalogue still has products here, so the missing branches alone are enough to hold back
    // both dialogs.
    void dialogsNeedABranchAndAProduct()
    {
        StockScreenRig rig;
        rig.server.reply("GET", "/branches", Reply::json("[]"));
        StockScreen *screen = rig.openLoaded();
        startDetached(screen->openAdjustment());
        QTRY_COMPARE(rig.snack(), QStringLiteral("Add a branch and at least one product first."));
        startDetached(screen->openMovement());
        // Waiting for a condition cannot show that something does not happen, so the event loop
        // gets 50 ms in which a dialog could wrongly open.
        QTest::qWait(50);
        QVERIFY(!rig.dialog("adjustmentDialog") && !rig.dialog("movementDialog"));
    }

    void refusedLocationSaveKeepsWhatWasTyped()
    {
        StockScreenRig rig;
        rig.server.reply("POST", "/branches",
                         Reply::json(R"({"error":"The code WH1 is already used."})", 409));
        // The path is a pattern because it ends in the branch's id. The reply sends the body back
        // as the saved branch.
        rig.server.route("PUT", "^/branches/[^/]+$",
                         [](const RecordedRequest &r) { return Reply::of(r.json()); });
        StockScreen *screen = rig.openLoaded();
        screen->showSegment(StockScreen::locations);
        QTest::mouseClick(rig.child<QPushButton>("newLocation"), Qt::LeftButton);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = rig.dialog("locationDialog")));
        QCOMPARE(static_cast<ui::DialogFrame *>(d)->titleLabel()->text(), QStringLiteral("New Location"));
        // Choosing the kind also changes the wording of the form: the name label must speak of a
        // warehouse.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("locationKind_warehouse")),
                          Qt::LeftButton);
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("locationNameLabel"))->text(),
                 QStringLiteral("Warehouse name *"));
        // The spaces tell what is sent from what is kept: the request holds "Tema Depot", while
        // the field still shows the name with its spaces after the refusal.
        StockScreenRig::typeInto(d->findChild<QLineEdit *>(QStringLiteral("locationName")),
                                 QStringLiteral(" Tema Depot "));
        StockScreenRig::typeInto(d->findChild<QLineEdit *>(QStringLiteral("locationCode")),
                                 QStringLiteral("WH1"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("saveLocation")), Qt::LeftButton);
        QTRY_COMPARE(static_cast<ui::DialogFrame *>(d)->failureLine()->text(),
                     QStringLiteral("The code WH1 is already used."));
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("locationName"))->text(),
                 QStringLiteral(" Tema Depot "));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("locationCode"))->text(), QStringLiteral("WH1"));
        QCOMPARE(rig.lastBody("POST", "/branches"),
                 std::string(R"({"name":"Tema Depot","code":"WH1","isWarehouse":true,"address":""})"));
        // A refused save changes nothing on the server, so the branches were not loaded again.
        QCOMPARE(rig.server.countOf("GET", "/branches"), 1);
        d->reject();
        QTRY_VERIFY(!rig.dialog("locationDialog"));
        QTest::qWait(20); // the screen hears of the closed dialog in a later turn of the loop

        // Editing sends all four keys under the branch's id.
        auto *list = rig.child<QListView>("locationList");
        list->setFocus();
        // Row 1 is kumasi, as the rows are sorted by name whatever their case; this is why the
        // request below goes to b-ksi.
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY((d = rig.dialog("locationDialog")));
        QCOMPARE(static_cast<ui::DialogFrame *>(d)->titleLabel()->text(), QStringLiteral("Edit Location"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("saveLocation")), Qt::LeftButton);
        QTRY_VERIFY(!rig.dialog("locationDialog"));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Location updated"));
        const auto all = rig.server.requests();
        std::string put;
        // The id is part of the path, so path and body are joined and compared together. If there
        // were several PUT requests, the last would be kept.
        for (const RecordedRequest &r : all)
            if (r.method == "PUT")
                put = r.path + " " + r.body;
        // Nothing was edited, so the body holds the branch's present values, with the empty
        // address included.
        QCOMPARE(put,
                 std::string(
                     R"(/branches/b-ksi {"name":"kumasi","code":"KSI","isWarehouse":false,"address":""})"));
        QTRY_COMPARE(rig.server.countOf("GET", "/branches"), 2);
    }

    void aLargeShopsListFollowsTheNewestSearch()
    {
        StockScreenRig rig;
        // Enough items for the list to be worked out off the interface thread.
        std::string items = "[";
        // The count is tied to the page's own limit and goes 500 beyond it, so the test keeps to
        // the background path if the limit moves.
        for (int i = 0; i < int(StockOnHandPage::offThreadItems) + 500; ++i) {
            const std::string n = std::to_string(i);
            // Plain strings: a raw one holding these quotes hides the test class from moc.
            items += (i ? "," : "") + std::string("{\"id\":\"s") + n +
                     "\",\"branchId\":\"b-acc\",\"productId\":\"x" + n +
                     "\",\"quantity\":3,\"product\":{\"name\":\"Item " + n + "\"}}";
        }
        rig.server.reply("GET", "/stock/items", Reply::json(items + "]"));
        StockScreen *screen = rig.openLoaded();
        screen->showSegment(StockScreen::onHand);
        StockOnHandPage *page = screen->onHandPage();
        QTRY_VERIFY(!page->isUpdating());
        // Each item has a product of its own, so grouping by product merges nothing and there are
        // as many rows as items.
        QCOMPARE(page->model()->rowCount(), int(StockOnHandPage::offThreadItems) + 500);
        auto *search = rig.child<QLineEdit>("onHandSearch");
        // Two keys in a row: whichever list is ready first, the last one typed is shown.
        search->setText(QStringLiteral("item 1"));
        // The second text is set before the event loop runs again, so the work for "item 1" cannot
        // have been shown yet. Its result, with many more rows, must not replace the newer one.
        search->setText(QStringLiteral("item 12"));
        QTRY_VERIFY(!page->isUpdating());
        // The sum holds only for a list of 1300 to 12000 items: a shorter one would lack part of
        // "Item 1200" to "Item 1299", and a longer one would add "Item 12000" and those after it.
        QCOMPARE(page->model()->rowCount(),
                 1 + 10 + 100); // "Item 12", "Item 120".."Item 129", "Item 1200".."Item 1299"
        QCOMPARE(page->model()->index(0, 0).data().toString(), QStringLiteral("Item 12"));
    }

    void aMovementToTheBranchItComesFromIsRefused()
    {
        StockScreenRig rig;
        StockScreen *screen = rig.openLoaded();
        startDetached(screen->openMovement());
        QDialog *d = nullptr;
        QTRY_VERIFY((d = rig.dialog("movementDialog")));
        // Index 0 stands for the same branch in both lists, which makes the movement point back to
        // its own source.
        d->findChild<QComboBox *>(QStringLiteral("moveFrom"))->setCurrentIndex(0);
        d->findChild<QComboBox *>(QStringLiteral("moveTo"))->setCurrentIndex(0);
        StockScreenRig::pickProduct(d, QStringLiteral("Milo"));
        StockScreenRig::typeInto(d->findChild<QLineEdit *>(QStringLiteral("moveQuantity")), QStringLiteral("1"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("createMovement")), Qt::LeftButton);
        // The pause gives a request that was wrongly sent time to reach the server before the
        // posts are counted.
        QTest::qWait(100);
        QCOMPARE(d->findChild<ui::FormField *>(QStringLiteral("moveToField"))->error(),
                 std::optional<QString>(QStringLiteral("Choose a branch other than the one it comes from")));
        QCOMPARE(rig.server.countOf("POST", "/stock/movements"), 0);
        d->reject();
    }

    // The product list needs no stock item: it shows with the catalogue while
    // the stock items are still on their way; the stock figures wait for them.
    void theProductsShowWhileTheStockItemsHang()
    {
        StockScreenRig rig;
        rig.server.reply("GET", "/stock/items", Reply::hang());
        // A plain page is put underneath first, so that the screen can be closed later in the test
        // and leave something behind it.
        rig.navigator.push(new QWidget);
        // The screen is opened without waiting for its load, which here does not end.
        StockScreen *screen = rig.open<StockScreen>();
        QVERIFY(screen->isLoading());
        QTRY_VERIFY(rig.child<ProductCatalog>("productCatalog")->isVisible());
        QTRY_COMPARE(rig.child<ProductCatalog>("productCatalog")->model()->rowCount(), 3);
        // The spinner for the whole screen must be gone although isLoading() is still true: it
        // gives way as soon as the products can be shown.
        QVERIFY(!rig.child<QWidget>("stockLoading")->isVisible());
        // These three segments are built from stock figures, so each shows its own waiting state
        // instead of an empty list that would read as no stock.
        for (const StockScreen::Segment segment : {StockScreen::summary, StockScreen::onHand, StockScreen::locations}) {
            screen->showSegment(segment);
            QVERIFY(rig.child<QWidget>("stockFiguresLoading")->isVisible());
        }
        // The actions need no figures and are usable at once.
        screen->showSegment(StockScreen::actions);
        QVERIFY(rig.child<QWidget>("actionsPage")->isVisible());
        QVERIFY(screen->isLoading());
        // The screen is closed with its request still open. Giving up that request must not be
        // reported as a failed load.
        rig.closeTop();
        QTest::qWait(50);
        QTRY_COMPARE(rig.snack(), QString());
    }

    // A screen left while its stock items stream in stops reading them: a
    // shop's items are not parsed for nobody.
    void leavingStopsTheStockItemsRead()
    {
        StockScreenRig rig;
        std::string items = "[";
        // Every item ends in a comma, and the last comma is then overwritten by the closing
        // bracket. The 4000 items make 254,891 bytes, or 996 pieces of 256 bytes; at 20 ms each
        // that is just under 20 s.
        for (int i = 0; i < 4000; ++i)
            items += QStringLiteral(R"({"id":"s%1","branchId":"b-acc","productId":"p1","quantity":1},)")
                         .arg(i)
                         .toStdString();
        items.back() = ']';
        // About 20 s to send it all.
        rig.server.reply("GET", "/stock/items", Reply::slowly(items, 256, 20));
        rig.navigator.push(new QWidget);
        StockScreen *screen = rig.open<StockScreen>();
        QTRY_VERIFY(rig.child<ProductCatalog>("productCatalog")->isVisible());
        // The pause lets part of the list arrive, so that the screen is left in the middle of the
        // answer and not before it began.
        QTest::qWait(300);
        QVERIFY(screen->isLoading());
        rig.closeTop();
        // The limit of 5 s is far below the time the full answer takes, so the count can reach
        // zero in time only if the read was broken off.
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 5000);
        QCOMPARE(rig.snack(), QString());
    }
};

QTEST_MAIN(TestStockScreen)
#include "tst_stock_screen.moc"
