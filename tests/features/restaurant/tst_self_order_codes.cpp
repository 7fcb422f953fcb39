// The self-order codes of the restaurant manager: the bare links this build
// hands out, the codes drawn on screen read back with zbarimg to exactly
// those texts (the shop's card and a table's), "Copy link" through the
// clipboard, the view without a public slug and redrawn once the business
// settings carry one, a text too long for any code, and three hundred
// tables whose codes are made only as their cards come into view.
#include "features/restaurant/manager/restaurant_manager.h"
#include "features/restaurant/qr/qr_card.h"
#include "features/restaurant/qr/qr_paint.h"
#include "features/restaurant/qr/table_codes_view.h"

#include "services/restaurant/self_order_code.h"
#include "services/settings/settings_provider.h"
#include "shared/snack_bar.h"
#include "shared/ui/theme.h"

#include "floor_plan_desk.h"
#include "screen_rig.h"
#include "task_wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using restaurant::RestaurantManager;

namespace {

// Adds the business settings to a signed-in session, as the self-order links are built from the
// slug found there. A test passes the settings to the constructor, gives the desk its floors, and
// then calls openOnCodes() to land on the view with the codes.
struct CodesRig : ScreenRig
{
    FloorPlanDesk desk;

    explicit CodesRig(const std::string &settings)
    {
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        server.reply("GET", "/settings", Reply::json(settings));
        // Loaded and waited for before any panel exists, so the slug, if there is one, is known
        // when the codes are first shown.
        wait(scope.settings().load());
        desk.install(server);
        desk.setStations("[]");
    }
    ~CodesRig()
    {
        // Hung replies go first, so that the client can finish its requests while it and the
        // server still exist.
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }
    RestaurantManager *openOnCodes()
    {
        auto *m = open<RestaurantManager>();
        // Floors alone would not do as a sign of being loaded, because a shop may have none; the
        // content page showing counts too. After five seconds the result is null, which callers
        // must check.
        if (!QTest::qWaitFor([m] { return !m->floors().isEmpty() || m->findChild<QWidget *>(QStringLiteral("restaurantContent"))->isVisible(); }, 5000))
            return nullptr;
        QTest::mouseClick(child<QPushButton>("restaurantView_qr"), Qt::LeftButton);
        return m;
    }
};

// What zbarimg reads in the picture, one line per code.
QString decoded(const QImage &image)
{
    // The directory and the picture in it are removed when the function returns.
    QTemporaryDir dir;
    // A white margin, as on paper.
    QImage framed(image.width() + 80, image.height() + 80, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before the code is drawn. The 40
    // pixels on each side turn a 130 pixel code into a 210 pixel picture.
    framed.fill(ui::color(ui::ColorRole::surface));
    // The painter is a temporary that ends with this statement, so the drawing is complete before
    // the file is saved.
    QPainter(&framed).drawImage(40, 40, image);
    const QString file = dir.filePath(QStringLiteral("code.png"));
    framed.save(file);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // This text equals no expected link, nor the empty result, so without the tool a comparison
    // fails and shows why.
    if (tool.isEmpty())
        return QStringLiteral("(zbarimg is not installed)");
    QProcess p;
    p.start(tool, {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    p.waitForFinished(30000);
    // The output ends in a line break, which is trimmed. A picture without a readable code gives
    // an empty string.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Tables count from 1, with a comma before each but the first: the second comes out as
// ,{"id":"T2","name":"2",...}.
QString floorsWith(int tables)
{
    QString list;
    for (int i = 1; i <= tables; ++i)
        list += QStringLiteral(R"(%1{"id":"T%2","name":"%2","seats":4,"shape":"square"})")
                    .arg(i > 1 ? QStringLiteral(",") : QString())
                    .arg(i);
    return QStringLiteral(R"([{"id":"f1","name":"Main","tables":[%1]}])").arg(list);
}

} // namespace

class TestSelfOrderCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty `table` stands for no table, which gives the shop's own link.
    void links_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("link");
        QTest::newRow("the shop") << "ab" << "" << "?order=ab";
        QTest::newRow("a table") << "ab" << "T7" << "?order=ab&table=T7";
        QTest::newRow("values encoded") << "mama's kitchen" << "a/b c"
                                        << "?order=mama%27s%20kitchen&table=a%2Fb%20c";
        // The characters &, = and # are encoded inside the value, so the link still has one order
        // field and no fragment.
        QTest::newRow("an ampersand adds no field") << "ab" << "T1&order=x#y" << "?order=ab&table=T1%26order%3Dx%23y";
    }
    void links()
    {
        QFETCH(QString, slug);
        QFETCH(QString, table);
        QFETCH(QString, link);
        // The empty column becomes an empty optional, not an empty table id, so no table field is
        // added.
        QCOMPARE(selfOrderLink(slug, table.isEmpty() ? std::nullopt : std::optional<QString>(table)), link);
        // Drawn at either size, the code reads back as the link.
        for (int side : {190, 130})
            QCOMPARE(decoded(restaurant::qrImage(qrSymbol(link), side)), link);
    }

    void codesOnScreenReadBack()
    {
        CodesRig rig(R"({"shopName":"Ab Chop Bar","tenantSlug":"ab"})");
        // Id and name differ so that they can be told apart: the link carries T7, while the card's
        // title says "Table 7 (Main)".
        rig.desk.setFloors(R"([{"id":"f1","name":"Main","tables":[{"id":"T7","name":"7","seats":4,"shape":"round"}]}])");
        RestaurantManager *m = rig.openOnCodes();
        QVERIFY(m);
        auto *shop = rig.child<restaurant::QrCard>("shopQrCard");
        QCOMPARE(shop->findChild<QLabel *>(QStringLiteral("qrLink"))->text(), QStringLiteral("?order=ab"));
        // Grabs the widget as it is painted, so this checks the picture on screen and not just the
        // symbol behind it.
        QCOMPARE(decoded(shop->findChild<restaurant::QrPicture *>()->grab().toImage()), QStringLiteral("?order=ab"));

        auto *tables = rig.child<restaurant::TableCodesView>("tableCodes");
        QTRY_VERIFY(tables->isVisible());
        const QModelIndex first = tables->model()->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("Table 7 (Main)"));
        // cardRect() gives the card within the item's cell, so the grab holds this table's code
        // and no neighbour's.
        const QRect card = restaurant::CardGridView::cardRect(tables->visualRect(first));
        QCOMPARE(decoded(tables->viewport()->grab(card).toImage()), QStringLiteral("?order=ab&table=T7"));

        // Emptied first, so that the link found afterwards must come from this click.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(shop->findChild<QPushButton *>(QStringLiteral("copyLink")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("?order=ab"));
        QVERIFY(SnackBar::current(m));
        QCOMPARE(SnackBar::current(m)->text(), QStringLiteral("Self-order link copied."));
    }

    void withoutASlugUntilTheSettingsHaveOne()
    {
        CodesRig rig(R"({"shopName":"New Shop"})");
        rig.desk.setFloors("[]");
        RestaurantManager *m = rig.openOnCodes();
        QVERIFY(m);
        QVERIFY(rig.child<QWidget>("selfOrderMissing")->isVisible());
        QVERIFY(!rig.maybeChild<restaurant::QrCard>("shopQrCard"));

        // The panel stays open while the settings change, so it has to notice the new slug by
        // itself and swap the notice for the card.
        rig.server.reply("GET", "/settings", Reply::json(R"({"shopName":"New Shop","tenantSlug":"new-shop"})"));
        wait(rig.scope.settings().load());
        QTRY_VERIFY(rig.maybeChild<restaurant::QrCard>("shopQrCard"));
        QVERIFY(!rig.child<QWidget>("selfOrderMissing")->isVisible());
        // No floors, no tables: only the shop's code.
        QVERIFY(!rig.child<restaurant::TableCodesView>("tableCodes")->isVisibleTo(m));
    }

    void aTextTooLongForAnyCode()
    {
        // A QR code holds at most 7089 characters, and that only for digits, so 8000 letters fit
        // in none.
        QVERIFY(!qrSymbol(QString(8000, u'x')));
        // Without a symbol the image still has the size asked for, so a layout keeps its space,
        // but nothing in it reads as a code.
        const QImage box = restaurant::qrImage(std::nullopt, 130);
        QCOMPARE(box.size(), QSize(130, 130));
        QCOMPARE(decoded(box), QString());
    }

    void codesMadeAsTheyComeIntoView()
    {
        CodesRig rig(R"({"shopName":"Big Hall","tenantSlug":"big"})");
        rig.desk.setFloors(floorsWith(300).toStdString());
        RestaurantManager *m = rig.openOnCodes();
        QVERIFY(m);
        auto *tables = rig.child<restaurant::TableCodesView>("tableCodes");
        QCOMPARE(tables->model()->rowCount(), 300);
        // Codes are made as cards are painted, which may come after the model is filled, so the
        // count is polled.
        QTRY_VERIFY(tables->codes().made() > 0);
        const int shown = tables->codes().made();
        // The limit is loose because the number of cards in view depends on the window; a failure
        // prints the count.
        QVERIFY2(shown < 60, qPrintable(QString::number(shown)));
        tables->scrollToBottom();
        QTRY_VERIFY(tables->codes().made() > shown);
        // The jump to the end passes over the cards in between, and their codes must stay unmade.
        QVERIFY(tables->codes().made() < 300);
        // Rows count from 0 and tables from 1, so row 299 is T300.
        const QModelIndex last = tables->model()->index(299, 0);
        const QRect card = restaurant::CardGridView::cardRect(tables->visualRect(last));
        QCOMPARE(decoded(tables->viewport()->grab(card).toImage()), QStringLiteral("?order=big&table=T300"));
    }
};

QTEST_MAIN(TestSelfOrderCodes)
#include "tst_self_order_codes.moc"
