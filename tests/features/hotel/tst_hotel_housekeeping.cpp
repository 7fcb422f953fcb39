// Housekeeping: dirty rooms first, then out of order, clean, and the rest;
// the buttons each status offers and the PUT each one sends (the list shows
// the new status after the reload); the room sheet's rows, "Back in service"
// setting a room clean; a refused change leaving the status as it was.
#include "features/hotel/housekeeping/housekeeping_rules.h"
#include "features/hotel/housekeeping/housekeeping_view.h"

#include "core/json_writer.h"

#include "hotel_rig.h"

#include <QApplication>
#include <QPushButton>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;

namespace {

// Reads the model in the list's row order and joins title and subtitle, giving for example "Room
// 104 — Standard | dirty". Nothing here depends on what is painted or scrolled into view.
QStringList shownRows(QListView *list)
{
    QStringList rows;
    const QAbstractItemModel *m = list->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString() + QStringLiteral(" | ") +
                    m->index(r, 0).data(HousekeepingModel::subtitleRole).toString();
    return rows;
}

// Titles read "Room 101 — Standard", so the space after the number keeps "10" from matching room
// 101. A room that is not listed ends the whole program through qFatal. Rooms move when their
// status changes, so a row number holds only until the next reload.
int rowOf(QListView *list, const QString &number)
{
    const QAbstractItemModel *m = list->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().startsWith(QStringLiteral("Room ") + number + QLatin1Char(' ')))
            return r;
    qFatal("no room %s in the list", qPrintable(number));
}

// Clicks the row's button that reads `label`.
void clickButton(QListView *list, int row, const QString &label)
{
    const QModelIndex index = list->model()->index(row, 0);
    const QString status = index.data(HousekeepingModel::statusRole).toString();
    // The two lists are matched by position: rects[i] has to be the place of buttons[i], so both
    // are worked out from the same status.
    const QList<HousekeepingButton> buttons = housekeepingButtons(status);
    const QList<QRect> rects = HousekeepingRowDelegate::buttonRects(status, list->visualRect(index));
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (buttons[i].label == label) {
            // The delegate lays the buttons out inside the row, so there is no button widget to
            // look up and click. visualRect gives viewport coordinates, which is why the click
            // goes to the viewport and not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rects[i].center());
            return;
        }
    qFatal("no button %s", qPrintable(label));
}

// Tonal buttons are put in brackets, "[Clean]" against "Dirty", so comparing labels checks the
// style as well as the text and order.
QStringList labelsFor(const QString &status)
{
    QStringList labels;
    for (const HousekeepingButton &b : housekeepingButtons(status))
        labels << (b.tonal ? QStringLiteral("[%1]").arg(b.label) : b.label);
    return labels;
}

} // namespace

class TestHotelHousekeeping : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Ranks, then the service's order within a rank.
    void order()
    {
        HotelRig rig;
        rig.openDesk(true);
        // Rooms 101 and 104 are both dirty and keep their order, as do 102 and 107, both clean.
        // Inspected 103 and 106, which has no status, close the list; the subtitle of 106 stays
        // empty.
        QCOMPARE(shownRows(rig.child<QListView>("housekeepingList")),
                 (QStringList{"Room 101 — Standard | dirty • occupied", "Room 104 — Standard | dirty",
                              "Room 105 — Deluxe | out of order", "Room 102 — Standard | clean",
                              "Room 107 — Deluxe | clean • occupied", "Room 103 — Standard | inspected",
                              "Room 106 — Deluxe | "}));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("labels"); // [tonal]
        QTest::newRow("dirty") << "DIRTY" << QStringList{"[Clean]"};
        QTest::newRow("clean") << "CLEAN" << QStringList{"Inspect", "Dirty"};
        QTest::newRow("inspected") << "INSPECTED" << QStringList{"Dirty"};
        // A room out of order offers no button in the list; it returns to service through the
        // sheet, which sheetRows checks with room 105.
        QTest::newRow("out of order") << "OUT_OF_ORDER" << QStringList{};
        // A status the rules do not know still offers a way on: the same single button as an
        // inspected room.
        QTest::newRow("anything else") << "BEING_PAINTED" << QStringList{"Dirty"};
    }
    void buttons()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, labels);
        QCOMPARE(labelsFor(status), labels);
    }

    // Each button sends its status without a question; the reload shows it
    // and the room moves to its new place. A click on a button opens no sheet.
    void buttonsSendTheirStatus_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("status");
        // Every row starts from a fresh rig, where 104 is dirty, 102 clean and 103 inspected, so
        // the button named is one that status offers.
        QTest::newRow("clean a dirty room") << "104" << "Clean" << "CLEAN";
        QTest::newRow("inspect a clean room") << "102" << "Inspect" << "INSPECTED";
        QTest::newRow("a clean room found dirty") << "102" << "Dirty" << "DIRTY";
        QTest::newRow("an inspected room found dirty") << "103" << "Dirty" << "DIRTY";
    }
    void buttonsSendTheirStatus()
    {
        QFETCH(QString, room);
        QFETCH(QString, button);
        QFETCH(QString, status);
        HotelRig rig;
        HotelScreen *screen = rig.openDesk(true);
        auto *list = rig.child<QListView>("housekeepingList");
        // Opening the desk has already loaded it, so the reload is counted from here and not from
        // zero.
        const int loadsBefore = rig.server.countOf("GET", "/hotel/frontdesk");
        clickButton(list, rowOf(list, room), button);
        // The PUT travels through the event loop, so the recorded changes are polled; reading them
        // straight after the click could find none.
        QTRY_COMPARE(rig.desk.housekeepingChanges().size(), size_t(1));
        const auto [roomId, body] = rig.desk.housekeepingChanges().at(0);
        QCOMPARE(QString::fromStdString(roomId), QStringLiteral("r") + room);
        // The whole body is compared as text, {"status":"CLEAN"} for the first row, so an extra
        // field would fail as well as a wrong status.
        QCOMPARE(json::writeJson(body), R"({"status":")" + status.toStdString() + R"("})");
        QTRY_COMPARE(rig.server.countOf("GET", "/hotel/frontdesk"), loadsBefore + 1);
        // The server counts a request when it comes in, before the screen has its answer. The list
        // may be read only after this wait.
        HotelRig::loaded(screen);
        QVERIFY(!rig.sheet());
        // The row is looked up again because the old number may now belong to another room: 104,
        // once clean, leaves its place among the dirty ones.
        const QModelIndex moved = list->model()->index(rowOf(list, room), 0);
        QCOMPARE(moved.data(HousekeepingModel::statusRole).toString(), status);
    }

    // A click elsewhere on the row opens the sheet; its third row reads "Back
    // in service" for a room out of order and sets it clean.
    void sheetRows_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("status");
        QTest::newRow("mark clean") << "104" << "markClean" << "CLEAN";
        // Room 107 is clean and occupied; a guest in the room does not stop it from being marked
        // dirty.
        QTest::newRow("mark needs cleaning, occupied") << "107" << "markDirty" << "DIRTY";
        QTest::newRow("out of order") << "102" << "outOfOrder" << "OUT_OF_ORDER";
        QTest::newRow("back in service") << "105" << "backInService" << "CLEAN";
    }
    void sheetRows()
    {
        QFETCH(QString, room);
        QFETCH(QString, row);
        QFETCH(QString, status);
        HotelRig rig;
        rig.openDesk(true);
        auto *list = rig.child<QListView>("housekeepingList");
        const QRect rect = list->visualRect(list->model()->index(rowOf(list, room), 0));
        // The point lies 100 pixels in from the row's left edge at half its height, clear of the
        // buttons, so the click counts as one on the row.
        HotelRig::clickRow(list, rowOf(list, room), QPoint(rect.left() + 100, rect.center().y()));
        QTRY_VERIFY(rig.sheet());
        BottomSheet *sheet = rig.sheet();
        // The sheet shows the status word as the model holds it, for example "Housekeeping: DIRTY"
        // for room 104, not the lower-case wording of the list's subtitle.
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("roomSheetStatus"))->text(),
                 QStringLiteral("Housekeeping: ") +
                     list->model()->index(rowOf(list, room), 0).data(HousekeepingModel::statusRole).toString());
        // Exactly one of the two buttons may exist. findChild gives null for a missing one, and
        // 105 is the only room in these rows that starts out of order.
        QCOMPARE(bool(sheet->findChild<QPushButton *>(QStringLiteral("outOfOrder"))), room != QLatin1String("105"));
        QCOMPARE(bool(sheet->findChild<QPushButton *>(QStringLiteral("backInService"))), room == QLatin1String("105"));
        sheet->findChild<QPushButton *>(row)->click();
        QTRY_COMPARE(rig.desk.housekeepingChanges().size(), size_t(1));
        QCOMPARE(QString::fromStdString(rig.desk.housekeepingChanges().at(0).second.at("status").as_string().c_str()),
                 status);
        // Choosing a row closes the sheet without a further step, so `sheet` must not be used from
        // here on.
        QTRY_VERIFY(!rig.sheet());
    }

    // Refused: the red snack bar with the service's reason, no reload, the
    // room as it was. Keyboard: Enter on a row opens its sheet.
    void refusedChangeKeepsTheStatus()
    {
        HotelRig rig;
        rig.openDesk(true);
        rig.desk.refuseNext("PUT", 409, "Room 104 is being inspected.");
        auto *list = rig.child<QListView>("housekeepingList");
        const int loadsBefore = rig.server.countOf("GET", "/hotel/frontdesk");
        clickButton(list, rowOf(list, QStringLiteral("104")), QStringLiteral("Clean"));
        // Once the message shows, the refused answer has been handled. Only then does an unchanged
        // load count on the next line say that no reload followed.
        QTRY_COMPARE(rig.snack(), QStringLiteral("Room 104 is being inspected."));
        QCOMPARE(rig.server.countOf("GET", "/hotel/frontdesk"), loadsBefore);
        QCOMPARE(list->model()->index(rowOf(list, QStringLiteral("104")), 0).data(HousekeepingModel::statusRole),
                 QVariant(QStringLiteral("DIRTY")));

        list->setFocus();
        // Enter opens the sheet of the current row, so focus alone is not enough; room 104 is made
        // current first.
        list->setCurrentIndex(list->model()->index(rowOf(list, QStringLiteral("104")), 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(rig.sheet());
    }
};

int main(int argc, char **argv)
{
    // The application object has to exist before the first rig builds a widget.
    QApplication app(argc, argv);
    TestHotelHousekeeping test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotel_housekeeping.moc"
