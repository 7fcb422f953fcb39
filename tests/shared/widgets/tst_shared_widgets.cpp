// The shared controls: offline strip, empty state, snack bars (never over an
// open dialog's or sheet's buttons), icon glyphs.
#include "shared/bottom_sheet.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/offline_bar.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_frame.h"

#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"

#include "core/clock.h"

#include "screen_shot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QVBoxLayout>

using namespace tandivo;

namespace {

// How the failure shown in the red snack bar came about.
enum class Failed { refusal, noAnswer, withText };

// A fixed moment in UTC, so ages and wordings come out the same at any hour and in any time zone.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);

QString labelText(const QWidget *w, const char *name)
{
    const auto *l = w->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

// Each test builds its own window and controls, so they do not depend on each other. QTest calls a
// function ending in "_data" first and then runs the test of the same name once for each row.
class TestSharedWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows sit on both sides of each change of unit. Ages are rounded down: 59 min 59 s is 3599 s
    // and stays at 59 min, 3600 s is 1 hour, and 47 h is still 1 day. A time in the future, as
    // clocks that disagree can produce, counts as just now.
    void howOld_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("wording");
        QTest::newRow("now") << qint64(0) << "a moment ago";
        QTest::newRow("59 s") << qint64(59) << "a moment ago";
        QTest::newRow("in the future") << qint64(-600) << "a moment ago";
        QTest::newRow("90 s") << qint64(90) << "1 min ago";
        QTest::newRow("5 min") << qint64(5 * 60) << "5 min ago";
        QTest::newRow("59 min 59 s") << qint64(59 * 60 + 59) << "59 min ago";
        QTest::newRow("60 min") << qint64(3600) << "1 hour ago";
        QTest::newRow("3 hours") << qint64(3 * 3600 + 120) << "3 hours ago";
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "23 hours ago";
        QTest::newRow("24 h") << qint64(24 * 3600) << "1 day ago";
        QTest::newRow("47 h") << qint64(47 * 3600) << "1 day ago";
        QTest::newRow("3 days 5 h") << qint64(3 * 86400 + 5 * 3600) << "3 days ago";
    }

    void howOld()
    {
        QFETCH(qint64, secondsAgo);
        // The row's age is taken off the fixed time, so -600 puts the saved moment ten minutes
        // ahead. QTEST compares the result with the "wording" column of the same row.
        QTEST(OfflineBar::howOld(kNow.addSecs(-secondsAgo), kNow), "wording");
    }

    void offlineStripShowsOnlyOfflineWithASavedAnswer_data()
    {
        QTest::addColumn<bool>("hasSource");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("notSaved"); // -1: what is rung now is kept
        QTest::addColumn<QString>("said");
        // The full sentence, promise included, for the case where sales can be stored. The rows
        // below keep its first half and replace the promise with the reason it cannot be given.
        const QString kept =
            QStringLiteral("No connection — showing what was saved 5 min ago. Sales you ring "
                           "now are kept and sent when the line returns.");
        QTest::newRow("no sync service") << false << false << true << false << -1 << QString();
        QTest::newRow("online, nothing saved") << true << true << false << false << -1 << QString();
        QTest::newRow("online with a stale time") << true << true << true << false << -1 << QString();
        QTest::newRow("offline, nothing served yet") << true << false << false << false << -1 << QString();
        QTest::newRow("offline, saved answer served") << true << false << true << true << -1 << kept;
        // What cannot be kept is not promised.
        QTest::newRow("offline, disk full")
            << true << false << true << true << int(db::WriteRefusal::diskFull)
            << "No connection — showing what was saved 5 min ago. Sales you ring now cannot be kept on this "
               "computer: its disk is full.";
        QTest::newRow("offline, database cannot be written")
            << true << false << true << true << int(db::WriteRefusal::notWritable)
            << "No connection — showing what was saved 5 min ago. Sales you ring now cannot be kept on this "
               "computer: its database cannot be written.";
        // Being online wins over everything else: neither an old saved answer nor a full disk
        // brings the strip up.
        QTest::newRow("online, disk full")
            << true << true << true << false << int(db::WriteRefusal::diskFull) << QString();
    }

    // Puts the strip above a page in a real window, so that the page's position shows whether the
    // strip takes up space. Rows where it is shown go on to check the age in its text.
    void offlineStripShowsOnlyOfflineWithASavedAnswer()
    {
        QFETCH(bool, hasSource);
        QFETCH(bool, online);
        QFETCH(bool, stale);
        QFETCH(bool, shown);
        QFETCH(int, notSaved);
        QFETCH(QString, said);
        ManualClock clock(kNow);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *bar = new OfflineBar(clock);
        auto *page = new QWidget;
        layout->addWidget(bar);
        layout->addWidget(page, 1);
        window.resize(800, 600);
        window.show();

        // Left empty when there is no sync service, which differs from a service that reports
        // being online.
        std::optional<OfflineStatus> status;
        // Turns the flat columns into the status: a saved answer is dated 300 seconds back, which
        // reads "5 min ago", and -1 becomes "no refusal" while any other number is cast back to
        // its enum value.
        if (hasSource)
            status =
                OfflineStatus{online, stale ? std::optional<QDateTime>(kNow.addSecs(-5 * 60)) : std::nullopt,
                              notSaved < 0 ? std::nullopt : std::optional(db::WriteRefusal(notSaved))};
        bar->setStatus(status);
        // The layout moves the page only when its events are handled. Without this the positions
        // read below could still be the old ones.
        QApplication::processEvents();
        QCOMPARE(bar->isVisible(), shown);
        if (!shown) {
            QCOMPARE(page->y(), 0); // takes no space
            QCOMPARE(bar->text(), QString());
            return;
        }
        QVERIFY(page->y() > 0);
        QCOMPARE(labelText(bar, "offlineBarText"), said);
        // Spaces in the finished name become hyphens: the row "offline, disk full" is stored as
        // "offline-strip-offline,-disk-full".
        test::shootScreen(&window, QStringLiteral("offline-strip-%1")
                                       .arg(QString::fromLatin1(QTest::currentDataTag()))
                                       .replace(u' ', u'-'));

        // The age is worked out again at each update, not by a timer.
        clock.advanceMs(2 * 3600 * 1000);
        // The clock has moved on two hours but the text has not. Only the next setStatus() works
        // it out again: 5 min and 2 hours are 7500 s, which rounds down to "2 hours ago".
        QVERIFY(bar->text().contains(QLatin1String("5 min ago")));
        bar->setStatus(status);
        QVERIFY(bar->text().contains(QLatin1String("2 hours ago")));
        // The saved time is still passed along here, so it is the return of the connection alone
        // that hides the strip.
        bar->setStatus(OfflineStatus{true, status->staleSince});
        QVERIFY(!bar->isVisible());
    }

    void emptyStateButtonNeedsLabelAndAction_data()
    {
        QTest::addColumn<bool>("withLabel");
        QTest::addColumn<bool>("withAction");
        QTest::newRow("both") << true << true;
        QTest::newRow("label only") << true << false;
        QTest::newRow("action only") << false << true;
        QTest::newRow("neither") << false << false;
    }

    // A label alone would make a button that does nothing, and an action alone a button without a
    // name, so the button exists only when both are given.
    void emptyStateButtonNeedsLabelAndAction()
    {
        QFETCH(bool, withLabel);
        QFETCH(bool, withAction);
        int runs = 0;
        EmptyState state(Glyph::errorOutline, QStringLiteral("Could not load <b>sales</b>"),
                         QStringLiteral("No connection to the server."),
                         withLabel ? std::optional<QString>(QStringLiteral("Retry")) : std::nullopt,
                         withAction ? std::function<void()>([&runs] { ++runs; }) : std::function<void()>());
        QCOMPARE(labelText(&state, "emptyStateTitle"), QStringLiteral("Could not load <b>sales</b>"));
        QCOMPARE(state.findChild<QLabel *>(QStringLiteral("emptyStateTitle"))->textFormat(), Qt::PlainText);
        QCOMPARE(labelText(&state, "emptyStateMessage"), QStringLiteral("No connection to the server."));
        auto *button = state.findChild<QPushButton *>(QStringLiteral("emptyStateAction"));
        QCOMPARE(button != nullptr, withLabel && withAction);
        if (button) {
            QCOMPARE(button->text(), QStringLiteral("Retry"));
            // click() runs the connected action before it returns, so the count can be checked at
            // once. Exactly 1 also rules out an action connected twice.
            button->click();
            QCOMPARE(runs, 1);
        }
    }

    void emptyStateWithoutMessage()
    {
        EmptyState state(Glyph::eventNote, QStringLiteral("Nothing in the diary"));
        QVERIFY(!state.findChild<QLabel *>(QStringLiteral("emptyStateMessage")));
        // Searches without a name, so a button of any kind would be found, not only the usual one.
        QVERIFY(!state.findChild<QPushButton *>());
    }

    void errorSnackBarShowsTheFailuresText_data()
    {
        QTest::addColumn<Failed>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("refusal with an error text") << Failed::refusal << "Out of stock: Rice 5kg";
        QTest::newRow("no answer") << Failed::noAnswer << "No connection to the server.";
        QTest::newRow("plain text") << Failed::withText << "Could not save: <i>disk</i>";
    }

    // Brings the same red bar up in three ways: from a server's refusal, from a missing connection
    // and from ready text. All three must end in one look, with only the words differing.
    void errorSnackBarShowsTheFailuresText()
    {
        QFETCH(Failed, kind);
        QFETCH(QString, text);
        QWidget window;
        window.resize(900, 700);
        auto *form = new QWidget(&window);
        window.show();
        switch (kind) {
        case Failed::refusal:
            // The server's answer is JSON inside the exception. The bar has to show the value of
            // "error" from it, not the status number or the raw braces.
            showErrorSnackBar(form, std::make_exception_ptr(ApiException(
                                        409, QStringLiteral(R"({"error":"Out of stock: Rice 5kg"})"))));
            break;
        case Failed::noAnswer:
            showErrorSnackBar(form, std::make_exception_ptr(OfflineException()));
            break;
        case Failed::withText:
            showErrorSnackBar(form, text);
            break;
        }

        SnackBar *bar = SnackBar::current(form);
        QVERIFY(bar);
        // The bar was asked for from the form but belongs to the window around it. Its geometry is
        // therefore in the window's coordinates, which lets the last check compare it with the
        // window's own rectangle.
        QCOMPARE(bar->parentWidget(), &window); // inside the window, not a popup
        QVERIFY(!bar->isWindow());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), text);
        QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("snackBarText"))->textFormat(), Qt::PlainText);
        QCOMPARE(bar->background(), QColor(0xD3, 0x2F, 0x2F));
        QVERIFY(window.rect().contains(bar->geometry()));
    }

    void aNewSnackBarReplacesTheShownOne()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        SnackBar::show(&window, QStringLiteral("first"));
        // The second bar comes while the first still has time left. Its own short life of 30 ms
        // lets the test see it go without a long wait.
        SnackBar::show(&window, QStringLiteral("second"), QColor(Qt::red), std::chrono::milliseconds(30));
        QCOMPARE(SnackBar::current(&window)->text(), QStringLiteral("second"));
        QTRY_VERIFY(SnackBar::current(&window) == nullptr); // gone after its time
    }

    // A failure shown from an open dialog or sheet leaves its buttons free:
    // a second press is never lost under the bar for its four seconds.
    void aSnackBarLeavesOpenButtonsFree_data()
    {
        QTest::addColumn<QString>("over");
        QTest::newRow("a dialog window") << "window";
        QTest::newRow("a dialog in the page") << "inPage";
        QTest::newRow("a sheet") << "sheet";
    }
    // Opens a sheet or a dialog with buttons, reports a failure from a field inside it, as a
    // refused save would, and checks that the bar stays within the main window and touches none of
    // the buttons.
    void aSnackBarLeavesOpenButtonsFree()
    {
        QFETCH(QString, over);
        QWidget window;
        window.resize(1366, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *context = nullptr;
        QList<QPushButton *> buttons;
        // Turns null by itself if the sheet or dialog is deleted earlier. The delete at the end
        // then does nothing instead of freeing it twice.
        QPointer<QWidget> opened;
        if (over == u"sheet") {
            auto *sheet = new BottomSheet(&window);
            auto *field = new QLineEdit(sheet);
            auto *save = new QPushButton(QStringLiteral("Save"), sheet);
            sheet->contentLayout()->addWidget(field);
            sheet->contentLayout()->addWidget(save);
            sheet->open();
            context = field;
            buttons << save;
            opened = sheet;
        } else {
            auto *dialog =
                new ui::DialogFrame(&window, {.objectName = QStringLiteral("settleDialog"),
                                              .title = QStringLiteral("Pay Kasapreko Distributors"),
                                              .presentation = over == u"inPage" ? ui::Presentation::inPage
                                                                                : ui::Presentation::window});
            auto *field = new QLineEdit(dialog);
            dialog->body()->addWidget(field);
            buttons << dialog->addDismissButton(QStringLiteral("cancel"), QStringLiteral("Cancel"));
            buttons << static_cast<QPushButton *>(
                dialog->addConfirmButton(QStringLiteral("pay"), QStringLiteral("Pay")));
            dialog->open();
            // For a dialog in the page, window() is the main window; for one with its own window
            // it is the dialog itself. The same line thus waits for the right one in both cases.
            QVERIFY(QTest::qWaitForWindowExposed(dialog->window()));
            context = field;
            opened = dialog;
        }
        // Lets the layouts settle, so the buttons are in their final places before the bar looks
        // for a free spot.
        QApplication::processEvents();
        const QString failure = QStringLiteral("That is more than you owe this supplier (GHS 1,234.00).");
        showErrorSnackBar(context, failure);
        SnackBar *bar = SnackBar::current(context);
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->text(), failure);
        // A dialog may be a window apart from the one that holds the bar, so the two share no
        // local coordinates. Everything is turned into screen positions before it is compared.
        const QRect shown(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        QVERIFY(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).contains(shown));
        for (const QPushButton *b : std::as_const(buttons)) {
            const QRect button(b->mapToGlobal(QPoint(0, 0)), b->size());
            // Checked for every button, dismissing as well as confirming, and the text of the
            // covered one is printed on failure.
            QVERIFY2(!shown.intersects(button), qPrintable(b->text()));
        }
        delete opened;
    }

    void everyGlyphIsInTheIconFont()
    {
        QVERIFY2(icons::available(), "the Material icon font is not installed");
        // A raw font answers for this one font file only. An ordinary QFont would borrow a missing
        // character from another font and hide the gap. The size of 40 has no bearing on which
        // characters exist.
        const QRawFont raw = QRawFont::fromFont(icons::font(40));
        QVERIFY(raw.isValid());
        for (Glyph g :
             {Glyph::accountBalance, Glyph::barChart,       Glyph::cloudOff,        Glyph::construction,
              Glyph::errorOutline,   Glyph::eventAvailable, Glyph::eventNote,       Glyph::factory,
              Glyph::inventory,      Glyph::localShipping,  Glyph::logout,          Glyph::arrowBack,
              Glyph::payments,       Glyph::people,         Glyph::pointOfSale,     Glyph::receiptLong,
              Glyph::restaurantMenu, Glyph::settings,       Glyph::visibility,      Glyph::visibilityOff,
              Glyph::wallet,         Glyph::hotel,          Glyph::cleaningServices})
            QVERIFY2(raw.supportsCharacter(QChar(char16_t(g))), qPrintable(QString::number(int(g), 16)));
    }
};

QTEST_MAIN(TestSharedWidgets)
#include "tst_shared_widgets.moc"
