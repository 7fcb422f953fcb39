// The till as the application draws it (its theme) on a 1366x768 window:
// the dine-in payment button and the payment dialog's method list show
// whole. With TANDIVO_SHOTS_DIR set, the screens are pictured there.
#include "restaurant_rig.h"

#include "features/pos/checkout/payment_dialog.h"
#include "features/pos/restaurant/restaurant_till.h"
#include "features/pos/restaurant/table_tile.h"
#include "shared/ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// Does nothing unless the variable is set, so an ordinary run writes no files. The short wait lets
// pending layout and painting finish before the window is grabbed.
void picture(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(100);
    window->grab().save(dir + u'/' + name);
}

// The part of `w` that its window shows, in `w`'s coordinates.
QRect shownPart(const QWidget *w)
{
    // Parts clipped by a parent are left out, so a widget that shows whole gives back its own
    // rect.
    return w->visibleRegion().boundingRect();
}

// Skips hidden instances and gives null when none shows, so a test can call it repeatedly until
// the widget appears.
template <typename T> T *shownChild(QWidget *in)
{
    for (T *d : in->findChildren<T *>()) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

} // namespace

class TestPosLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dineInBillButtonShowsWhole()
    {
        RestaurantRig rig;
        // Table 5's order waits on the service: the table is billed from the till.
        rig.desk.setWaiting(
            R"([{"id":"w5","tableId":"t5","pickupName":"Table 5","lines":[{"productId":"soup","quantity":1}]}])");
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_COMPARE(till->restaurant()->waiting().size(), 1);
        // Searches afresh on each call, so it can be polled while the tiles are still being made,
        // and the click does not rely on a pointer found earlier.
        const auto table5 = [till]() -> pos::TableTile * {
            for (pos::TableTile *tile : till->findChildren<pos::TableTile *>(QStringLiteral("tableTile"))) {
                if (tile->table().name == u"5" && tile->isVisible())
                    return tile;
            }
            return nullptr;
        };
        QTRY_VERIFY(table5());
        QTest::mouseClick(table5(), Qt::LeftButton);
        QTRY_COMPARE(rig.page(), QStringLiteral("sellingLayout"));
        auto *bill = rig.child<QPushButton>("billButton");
        QTRY_VERIFY(bill->isVisible());
        QTRY_VERIFY(bill->isEnabled());
        // What a 1366x768 screen leaves to the window under its title bar and task bar.
        rig.navigator.resize(1366, 680);
        // A window does not shrink below its minimum size, so a layout that needs more than 680
        // pixels fails here.
        QTRY_COMPARE(rig.navigator.height(), 680);
        picture(&rig.navigator, QStringLiteral("till-dine-in.png"));
        QCOMPARE(shownPart(bill), bill->rect());
        // Maps the button's bottom edge into the window's coordinates: a button can lie whole in
        // its parent and still reach below the window.
        QVERIFY(bill->mapTo(&rig.navigator, QPoint(0, bill->height())).y() <= rig.navigator.height());
        // Its text fits inside it.
        QVERIFY(bill->fontMetrics().horizontalAdvance(bill->text()) < bill->width());
    }

    void paymentMethodsShowWhole()
    {
        TillRig rig;
        pos::PosScreen *till = rig.openTill();
        // Adds just the first product of the catalogue: the pay button has to be enabled before it
        // can be clicked.
        for (const Product &p : rig.catalog().products()) {
            rig.cart().addProduct(p);
            break;
        }
        auto *pay = rig.child<QPushButton>("payButton");
        QTRY_VERIFY(pay->isEnabled());
        QTest::mouseClick(pay, Qt::LeftButton);
        pos::PaymentDialog *dialog = nullptr;
        // The inner parentheses hold an assignment, repeated on each poll until the dialog shows.
        QTRY_VERIFY((dialog = shownChild<pos::PaymentDialog>(till)));
        QComboBox *methods = dialog->methodBox(0);
        picture(dialog->window(), QStringLiteral("till-payment.png"));
        methods->showPopup();
        QAbstractItemView *list = methods->view();
        QTRY_VERIFY(list->isVisible());
        picture(list->window(), QStringLiteral("till-payment-methods.png"));
        for (int row = 0; row < methods->count(); ++row) {
            // visualRect is in viewport coordinates, so a row scrolled out of sight has a negative
            // top or a bottom below the viewport. Either would mean that the list needs scrolling.
            const QRect item = list->visualRect(list->model()->index(row, 0));
            const QString text = methods->itemText(row);
            QVERIFY2(item.top() >= 0 && item.bottom() <= list->viewport()->rect().bottom(),
                     qPrintable(QStringLiteral("%1 at %2..%3 in %4").arg(text).arg(item.top()).arg(item.bottom()).arg(list->viewport()->height())));
            QVERIFY2(list->fontMetrics().horizontalAdvance(text) < list->viewport()->width(), qPrintable(text));
        }
        methods->hidePopup();
        dialog->reject();
        // The closed box shows the longest method whole.
        for (int row = 0; row < methods->count(); ++row) {
            // The style works out the text field without the frame and the arrow, so the
            // comparison uses the room the text really has and not the width of the box.
            QStyleOptionComboBox option;
            option.initFrom(methods);
            const QRect field = methods->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, methods);
            QVERIFY2(methods->fontMetrics().horizontalAdvance(methods->itemText(row)) <= field.width(),
                     qPrintable(methods->itemText(row)));
        }
    }
};

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform while it is constructed. It
    // replaces a value already set in the environment, so the test needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Applied before a window exists, because the widths and heights measured above depend on the
    // theme.
    ui::applyTheme(app);
    TestPosLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pos_look.moc"
