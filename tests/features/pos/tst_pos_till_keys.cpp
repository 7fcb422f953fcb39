// The till from the keyboard, with real key events on the real widgets:
// when a key goes into the search box, what Enter does with the typed text,
// and the scanner wedge sharing the keyboard with the till's text fields.
#include "till_rig.h"

#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/product_grid.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "features/pos/catalogue/type_anywhere.h"
#include "features/pos/order/customer_row.h"
#include "features/pos/order/order_panel.h"
#include "features/pos/till_bar.h"
#include "shared/bottom_sheet.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace tandivo;
using namespace tandivo::test;
using pos::TypeAnywhereInputs;

// Test tables keep their cells as QVariant, so the struct has to be a registered metatype before
// addColumn and QFETCH can carry it. The macro belongs at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(tandivo::pos::TypeAnywhereInputs)

namespace {

// Longer than the wedge's pause before it hands typed keys on.
constexpr int kSlowMs = 160;

// Stops the whole test program when nothing has the focus, so callers can use the result without a
// null check. QVERIFY is no help here: on failure it returns without a value, which a function
// with a result cannot do.
QWidget *focused()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        qFatal("no widget has the focus");
    return w;
}

// The keyboard's clock: key events carry the time they happened, as the
// platform's do, so a loaded machine does not stretch a burst. It never runs
// behind the wall clock, so a pause in the test is a pause between keys.
quint64 keyClockMs = 0;

// Moves the clock on by at least 1 ms, or up to the wall clock if that is further. With the clock
// at 1000 and the wall at 1200, a gap of 5 gives 1200; with the wall at 1003 it gives 1005. The
// first call of all therefore jumps from zero to the present.
void advanceKeyClock(int ms)
{
    keyClockMs =
        std::max(keyClockMs + quint64(std::max(ms, 1)), quint64(QDateTime::currentMSecsSinceEpoch()));
}

// Relies on Qt numbering its digit and letter keys in a row: '7' becomes Key_0 + 7 and 'c' becomes
// Key_A + 2, which is Key_C. Upper and lower case share a key; the case travels in the event's
// text.
int keyOf(QChar c)
{
    if (c.isDigit())
        return Qt::Key_0 + c.digitValue();
    // Without the ASCII limit a letter such as é would be counted on from Key_A and land on some
    // unrelated key code.
    if (c.isLetter() && c.unicode() < 128)
        return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c == QLatin1Char('-'))
        return Qt::Key_Minus;
    // The character is not lost here, since the event still carries it as text; a space goes this
    // way too.
    return Qt::Key_unknown;
}

// One key press and release, delivered as the platform does: to the focused widget.
void sendKey(int key, const QString &text)
{
    // The focused widget is looked up again for the release, because the press may have moved the
    // focus, as it does when a key on a tile goes into the search box.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key, Qt::NoModifier, text);
        // An event built by hand has no time of its own. Without this line every key would carry
        // the same timestamp, and a burst could not be told from slow typing by its times.
        e.setTimestamp(keyClockMs);
        QApplication::sendEvent(focused(), &e);
    }
}

// Key presses of a person typing, `gapMs` apart, waited for.
void typeKeys(const QString &text, int gapMs)
{
    for (const QChar c : text) {
        // Gaps of 50 ms and more are really waited for, with the event loop running, so that
        // timers in the till can fire between the keys. Shorter gaps exist in the timestamps
        // alone.
        if (gapMs >= 50)
            QTest::qWait(gapMs);
        // Comes after the wait, so the clock also takes in any time the wait ran over.
        advanceKeyClock(gapMs);
        sendKey(keyOf(c), QString(c));
    }
}

// Enter on its own, with the same split between real waiting and mere timestamps as in typeKeys. A
// long delay sets it apart from the keys before it, so it does not look like the end of a scan.
void pressEnter(int delayMs)
{
    if (delayMs >= 50)
        QTest::qWait(delayMs);
    advanceKeyClock(delayMs);
    sendKey(Qt::Key_Return, QStringLiteral("\r"));
}

// A scanner: the code and Enter in one fast burst.
void scan(const QString &code)
{
    // Brings the clock up to the present first, so that a real pause since the last key also shows
    // as a gap before the burst.
    advanceKeyClock(0);
    for (const QChar c : code) {
        // Adds to the clock directly instead of calling advanceKeyClock, which would pull in the
        // wall time and stretch the burst on a slow machine. For "6001" starting from t the digits
        // come at t+5 to t+20 and Enter at t+25.
        keyClockMs += 5;
        sendKey(keyOf(c), QString(c));
    }
    keyClockMs += 5;
    sendKey(Qt::Key_Return, QStringLiteral("\r"));
}

// A scanner on a loaded machine: the code's keys 5 ms apart but for one
// stall of `stallMs` after the first `before` keys.
void stalledScan(const QString &code, int before, int stallMs)
{
    advanceKeyClock(0);
    for (qsizetype i = 0; i < code.size(); ++i) {
        // The stall takes the place of the 5 ms in front of the key at index `before`. With 6 and
        // 57 the first six keys come at t+5 to t+30 and the seventh at t+87, after which the 5 ms
        // steps go on. Nothing is waited for: the delay is seen in the timestamps only.
        keyClockMs += i == before ? stallMs : 5;
        sendKey(keyOf(code[i]), QString(code[i]));
    }
    keyClockMs += 5;
    sendKey(Qt::Key_Return, QStringLiteral("\r"));
}

// Lets the wedge hand on what it held.
void settleKeys()
{
    // Twice the wedge's own delay leaves room for a late timer. Checks that expect nothing to
    // happen need this wait, or they would pass before the held keys had a chance to arrive.
    QTest::qWait(2 * devices::ScannerWedge::handBackAfterMs);
}

// Puts the cart into one string that a single comparison can check: product id, "x" and quantity,
// in the order of the cart's lines, such as "colax1 breadx1". An empty cart gives an empty string.
QString cartSummary(pos::CartProvider &cart)
{
    QStringList parts;
    for (const pos::CartLineRef &line : cart.lines())
        parts << QStringLiteral("%1x%2").arg(line->product.id).arg(line->quantity);
    return parts.join(u' ');
}

// No snack bar gives an empty string, so a test can expect "no message" by comparing with
// QString().
QString snackText(QWidget *till)
{
    SnackBar *bar = SnackBar::current(till);
    return bar ? bar->text() : QString();
}

// Searches the till's whole window, not just the till, and leaves out bars that exist but are
// hidden.
int snackBarsShown(QWidget *till)
{
    int n = 0;
    for (SnackBar *bar : till->window()->findChildren<SnackBar *>()) {
        if (bar->isVisible())
            ++n;
    }
    return n;
}

// Codes to tell the Enter rules apart: two products share the start of a
// long barcode; an ingredient and an offered product share a code.
QStringList enterCatalogue()
{
    // The long barcodes 1234500 and 1234599 both contain "12345", so that text leaves two tiles.
    // SHARED on the ingredient and shared on the sugar differ in case alone. The salt's barcode
    // belongs to no offered product. Changing a name or code here can change how many tiles a row
    // of enterRules leaves, and with it the rule being tested.
    return {
        productText("cola", R"("name":"Cola 500ml","basePrice":6,"barcodes":[{"barcode":"6001"}])"),
        productText("bread", R"("name":"Bread Loaf","basePrice":20)"),
        productText("rice", R"("name":"Rice 5kg","basePrice":90,"barcodes":[{"barcode":"1234500"}])"),
        productText("beans", R"("name":"Beans 1kg","basePrice":30,"barcodes":[{"barcode":"1234599"}])"),
        productText("salt",
                    R"("name":"Salt","basePrice":2,"isIngredient":true,"barcodes":[{"barcode":"777777"}])"),
        productText("yeast",
                    R"("name":"Yeast","basePrice":5,"isIngredient":true,"barcodes":[{"barcode":"SHARED"}])"),
        productText("sugar", R"("name":"Sugar","basePrice":8,"barcodes":[{"barcode":"shared"}])"),
        productText("shirt", R"("name":"Polo Shirt","basePrice":120,"barcodes":[{"barcode":"880001"}],)"
                             R"("variants":[{"id":"shirt-m","productId":"shirt","size":"M","sku":"SH-M"}])"),
    };
}

} // namespace

// Each test that needs the screen builds its own TillRig, so cart, search text and snack bars do
// not carry over from one row to the next. The key clock is the one thing shared, and it only
// moves forward. Keys go in through the helpers above or straight to a widget, and the results are
// read from the cart, the search box and the snack bar.
class TestPosTillKeys : public QObject
{
    Q_OBJECT

    static pos::PosScreen *openTill(TillRig &rig)
    {
        pos::PosScreen *till = rig.openTill();
        rig.navigator.activateWindow();
        // Until the window is active QApplication has no focus widget, so the focus checks would
        // fail and focused() would end the program.
        if (!QTest::qWaitForWindowActive(&rig.navigator))
            qFatal("the till's window did not become active");
        return till;
    }

private Q_SLOTS:
    // Each row after the first changes a single member of a plain "a" that is accepted, so a
    // failing row points at the one rule that broke.
    void shouldTypeIntoSearch_data()
    {
        QTest::addColumn<TypeAnywhereInputs>("in");
        QTest::addColumn<bool>("typed");
        const TypeAnywhereInputs a{.text = QStringLiteral("a")};
        // Works on a copy, so no row sees the change made by another.
        auto with = [&a](auto change) {
            TypeAnywhereInputs in = a;
            change(in);
            return in;
        };
        QTest::newRow("a letter, nothing focused") << a << true;
        QTest::newRow("a capital (Shift)") << with([](auto &i) { i.text = QStringLiteral("A"); }) << true;
        QTest::newRow("a space") << with([](auto &i) { i.text = QStringLiteral(" "); }) << true;
        QTest::newRow("a digit") << with([](auto &i) { i.text = QStringLiteral("7"); }) << true;
        QTest::newRow("a non-ASCII letter") << with([](auto &i) { i.text = QStringLiteral("é"); }) << true;
        QTest::newRow("the search box has the focus")
            << with([](auto &i) { i.searchFocused = true; }) << false;
        QTest::newRow("a text field has the keyboard")
            << with([](auto &i) { i.textFieldFocused = true; }) << false;
        QTest::newRow("a dialog or sheet above the till")
            << with([](auto &i) { i.tillOnTop = false; }) << false;
        QTest::newRow("Ctrl") << with([](auto &i) { i.ctrl = true; }) << false;
        QTest::newRow("Alt") << with([](auto &i) { i.alt = true; }) << false;
        QTest::newRow("Meta") << with([](auto &i) { i.meta = true; }) << false;
        // No text at all and an empty text are different states of the optional member; this row
        // and the next cover both.
        QTest::newRow("no character (an arrow)") << with([](auto &i) { i.text.reset(); }) << false;
        QTest::newRow("empty text") << with([](auto &i) { i.text = QString(); }) << false;
        QTest::newRow("two code units") << with([](auto &i) { i.text = QStringLiteral("ab"); }) << false;
        // One visible character, but two UTF-16 units, so it is refused just like "ab".
        QTest::newRow("a surrogate pair") << with([](auto &i) { i.text = QStringLiteral("😀"); }) << false;
        // The rows with units 31, 32 and 127 mark the edges: the control characters below the
        // space and the Delete character are refused, the space itself is accepted, and é shows
        // that units above 127 are accepted again.
        QTest::newRow("unit 31 (control)") << with([](auto &i) { i.text = QString(QChar(31)); }) << false;
        QTest::newRow("tab") << with([](auto &i) { i.text = QStringLiteral("\t"); }) << false;
        QTest::newRow("carriage return") << with([](auto &i) { i.text = QStringLiteral("\r"); }) << false;
        QTest::newRow("unit 127 (Delete)") << with([](auto &i) { i.text = QString(QChar(127)); }) << false;
        QTest::newRow("unit 32 is the first printable")
            << with([](auto &i) { i.text = QString(QChar(32)); }) << true;
    }
    void shouldTypeIntoSearch()
    {
        QFETCH(TypeAnywhereInputs, in);
        QFETCH(bool, typed);
        QCOMPARE(pos::shouldTypeIntoSearch(in), typed);
    }

    // Keys pressed while a tile (or nothing in the body) has the focus.
    void typeAnywhere_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("search");
        QTest::newRow("a letter") << int(Qt::Key_B) << 0 << "b" << false << "b";
        QTest::newRow("Shift with a letter")
            << int(Qt::Key_B) << int(Qt::ShiftModifier) << "B" << false << "B";
        // Ctrl with a letter arrives with a control character as its text, whereas the Alt row
        // below carries a printable "b", so there the modifier alone has to keep it out.
        QTest::newRow("Ctrl with a letter")
            << int(Qt::Key_B) << int(Qt::ControlModifier) << "\x02" << false << "";
        QTest::newRow("Alt with a letter") << int(Qt::Key_B) << int(Qt::AltModifier) << "b" << false << "";
        QTest::newRow("an arrow") << int(Qt::Key_Right) << 0 << "" << false << "";
        QTest::newRow("a function key") << int(Qt::Key_F5) << 0 << "" << false << "";
        // Same key and text as the first row; the repeat flag is the whole difference, so holding
        // a key down on a tile does not fill the box.
        QTest::newRow("a key repeat") << int(Qt::Key_B) << 0 << "b" << true << "";
    }
    void typeAnywhere()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, search);
        TillRig rig;
        pos::PosScreen *till = openTill(rig);
        QLineEdit *box = till->productArea()->searchBox();
        pos::ProductGrid *grid = till->productArea()->grid();
        grid->setFocus();
        QCOMPARE(QApplication::focusWidget(), grid);
        // Built by hand because sendKey sets neither modifiers nor the repeat flag. It goes
        // straight to the grid and has no release.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text, autoRepeat);
        QApplication::sendEvent(grid, &press);
        // In the rows that expect an empty box the comparison below would succeed at once, before
        // a held key could have been handed on.
        settleKeys();
        QTRY_COMPARE(box->text(), search);
        // The focus has to move together with the text: to the box if the key was typed there, and
        // nowhere if it was refused.
        QCOMPARE(QApplication::focusWidget() == box, !search.isEmpty());
        if (!search.isEmpty()) {
            // A line edit may select its text when it gets the focus, and the next key would then
            // replace the first letter. The cursor behind the letter and the empty selection rule
            // that out.
            QCOMPARE(box->cursorPosition(), 1);
            QCOMPARE(box->selectedText(), QString());
        }
    }

    void typeAnywhereFiltersTheTiles()
    {
        TillRig rig;
        pos::PosScreen *till = openTill(rig);
        till->productArea()->grid()->setFocus();
        // Only the first key starts at the grid. Each later one goes to whatever has the focus by
        // then, so the word arrives complete only if the box took the focus with the first letter.
        typeKeys(QStringLiteral("brea"), kSlowMs);
        settleKeys();
        QTRY_COMPARE(till->productArea()->searchBox()->text(), QStringLiteral("brea"));
        QCOMPARE(till->productArea()->model()->rowCount(), 1);
        QCOMPARE(till->productArea()->model()->productAt(0).id, QStringLiteral("bread"));
    }

    // A text field of the till, a sheet or a dialog above it: nothing goes into the search box.
    void typeAnywhereLeavesOthersAlone()
    {
        TillRig rig;
        pos::PosScreen *till = openTill(rig);
        QLineEdit *box = till->productArea()->searchBox();
        QLineEdit *picker = till->orderPanel()->customerRow()->picker()->lineEdit();
        picker->setFocus();
        typeKeys(QStringLiteral("kw"), kSlowMs);
        settleKeys();
        QTRY_COMPARE(picker->text(), QStringLiteral("kw"));
        QCOMPARE(box->text(), QString());

        // The variant sheet of a scanned product with variants.
        till->productArea()->grid()->setFocus();
        // Calls the scan handler directly, since this part needs the open sheet and not the keys
        // that lead to it.
        till->onScan(QStringLiteral("SKU-shirt"));
        QTRY_VERIFY(BottomSheet::current(till));
        QVERIFY(!till->isOnTop());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        // Sent to the grid on purpose: sendKey would deliver to the focused widget, which may be
        // in the sheet, and the rule for a covered till would not be reached.
        QApplication::sendEvent(till->productArea()->grid(), &key);
        settleKeys();
        QCOMPARE(box->text(), QString());
        BottomSheet::current(till)->reject();
        // The sheet must be gone before the dialog opens, otherwise the later wait for the till to
        // be covered would be satisfied by the sheet.
        QTRY_VERIFY(!BottomSheet::current(till));
        QVERIFY(till->isOnTop());

        // A dialog open over the till.
        auto *dialog = new QDialog(till);
        // The dialog deletes itself after close(), so the pointer must not be used beyond that
        // call.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, where exec() would hold the test until the dialog was closed.
        dialog->open();
        QTRY_VERIFY(!till->isOnTop());
        QKeyEvent again(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(till->productArea()->grid(), &again);
        settleKeys();
        QCOMPARE(box->text(), QString());
        dialog->close();
    }

    // Columns are the text in the box, the cart after Enter, the text left in the box and the
    // snack bar's message. Where Enter leads to a product or to the scan path the box is emptied;
    // where it decides nothing the text stays to be typed on.
    void enterRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cart");
        QTest::addColumn<QString>("boxAfter");
        QTest::addColumn<QString>("snack");
        QTest::newRow("only spaces: nothing") << "   "
                                              << ""
                                              << "   "
                                              << "";
        QTest::newRow("SKU in another case, other tiles match too") << "sku-COLA"
                                                                    << "colax1"
                                                                    << ""
                                                                    << "";
        QTest::newRow("barcode") << "6001"
                                 << "colax1"
                                 << ""
                                 << "";
        // "Shared" is spelt like neither stored code, so the match has to ignore case, and then
        // prefer the sugar over the ingredient with the same code.
        QTest::newRow("code of an ingredient and an offered product: the offered one") << "Shared"
                                                                                       << "sugarx1"
                                                                                       << ""
                                                                                       << "";
        QTest::newRow("the single tile shown") << "loaf"
                                               << "breadx1"
                                               << ""
                                               << "";
        QTest::newRow("several tiles, no code: text stays") << "o"
                                                            << ""
                                                            << "o"
                                                            << "";
        // Two tiles remain, rice and beans, and neither carries the whole code, so Enter must not
        // pick one of them. The seven digits in the next row leave no tile and are reported as an
        // unknown barcode.
        QTest::newRow("five digits, several tiles: text stays") << "12345"
                                                                << ""
                                                                << "12345"
                                                                << "";
        QTest::newRow("seven digits nothing carries: the scan path")
            << "1234567"
            << ""
            << ""
            << "No product carries the barcode 1234567";
        QTest::newRow("an ingredient's short code is not offered") << "SKU-salt"
                                                                   << ""
                                                                   << "SKU-salt"
                                                                   << "";
        // Unlike the short SKU above, this code reaches the scan path, which adds the salt
        // although it has no tile.
        QTest::newRow("an ingredient's long code falls through to the scan") << "777777"
                                                                             << "saltx1"
                                                                             << ""
                                                                             << "";
        QTest::newRow("spaces around a code") << "  6001 "
                                              << "colax1"
                                              << ""
                                              << "";
    }
    void enterRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cart);
        QFETCH(QString, boxAfter);
        QFETCH(QString, snack);
        TillRig rig(QStringLiteral("ADMIN"), true, enterCatalogue());
        pos::PosScreen *till = openTill(rig);
        QLineEdit *box = till->productArea()->searchBox();
        box->setFocus();
        // Sets the text in one go instead of typing it, so Enter is the only key event and the row
        // tests nothing but the rule for Enter.
        box->setText(typed);
        pressEnter(kSlowMs);
        settleKeys();
        QCOMPARE(cartSummary(rig.cart()), cart);
        QCOMPARE(box->text(), boxAfter);
        // The box keeps the focus in every row, whether something was added or not, so the next
        // code can be typed straight away.
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(snackText(till), snack);
    }

    // A second unknown code replaces the first snack bar instead of queueing.
    void unknownCodesReplaceTheSnackBar()
    {
        TillRig rig;
        pos::PosScreen *till = openTill(rig);
        till->productArea()->searchBox()->setFocus();
        scan(QStringLiteral("99999991"));
        // Compared with no wait in between, so the message has to be up by the time the scan's
        // Enter has been delivered.
        QCOMPARE(snackText(till), QStringLiteral("No product carries the barcode 99999991"));
        scan(QStringLiteral("99999992"));
        QCOMPARE(snackText(till), QStringLiteral("No product carries the barcode 99999992"));
        // The text above comes from the current bar alone. Counting the visible bars in the window
        // shows that the first one is gone and not merely covered.
        QCOMPARE(snackBarsShown(till), 1);
        QCOMPARE(cartSummary(rig.cart()), QString());
    }

    // A burst with a field focused adds the product and leaves the field as
    // it was; hand typing into the same field lands there.
    void scannerAndFieldsShareTheKeyboard_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("search box") << "search";
        QTest::newRow("customer picker") << "picker";
    }
    void scannerAndFieldsShareTheKeyboard()
    {
        QFETCH(QString, field);
        TillRig rig;
        pos::PosScreen *till = openTill(rig);
        QLineEdit *edit = field == QLatin1String("search")
                              ? till->productArea()->searchBox()
                              : till->orderPanel()->customerRow()->picker()->lineEdit();
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);
        typeKeys(QStringLiteral("Ma"), kSlowMs);
        // Typed keys may reach the field late, because they are held until it is clear that they
        // are no scan; hence the retry.
        QTRY_COMPARE(edit->text(), QStringLiteral("Ma"));

        scan(QStringLiteral("6001"));
        settleKeys();
        QCOMPARE(cartSummary(rig.cart()), QStringLiteral("colax1"));
        // Fails both if digits of the scan leak into the field and if the scan takes the letters
        // typed earlier with it.
        QCOMPARE(edit->text(), QStringLiteral("Ma"));
        QCOMPARE(QApplication::focusWidget(), edit);

        typeKeys(QStringLiteral("k"), kSlowMs);
        QTRY_COMPARE(edit->text(), QStringLiteral("Mak"));
        // A code with letters and a dash, so a burst is recognised by its speed and not by being
        // all digits.
        scan(QStringLiteral("SKU-bread"));
        settleKeys();
        QCOMPARE(cartSummary(rig.cart()), QStringLiteral("colax1 breadx1"));
        QCOMPARE(edit->text(), QStringLiteral("Mak"));
    }

    // With the focus outside the till's body (a button of its bar), a scan
    // still reaches the wedge whole: its first key is not typed into the box.
    void scanWithTheFocusOnTheBar()
    {
        TillRig rig;
        pos::PosScreen *till = openTill(rig);
        QLineEdit *box = till->productArea()->searchBox();
        auto *button = till->bar()->findChild<QAbstractButton *>();
        QVERIFY(button);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setFocus();
        // The precondition of the test: with the focus inside the wedge the keys would take the
        // ordinary way and the case would not be covered.
        QVERIFY(!till->wedge()->isAncestorOf(QApplication::focusWidget()));
        scan(QStringLiteral("6001"));
        settleKeys();
        QCOMPARE(cartSummary(rig.cart()), QStringLiteral("colax1"));
        QCOMPARE(box->text(), QString());
        // Starts the slow keys from the same button as the scan, so speed is the only thing that
        // sends them to the box.
        button->setFocus();
        typeKeys(QStringLiteral("co"), kSlowMs);
        settleKeys();
        QTRY_COMPARE(box->text(), QStringLiteral("co"));
    }

    // A scan whose keys a loaded machine held back for a moment adds its
    // product and leaves no digits in the search box to hide the tiles.
    void stalledScanLeavesTheTilesShown_data()
    {
        // The stalls are longer than the 5 ms between a scanner's keys and shorter than the 160 ms
        // used for typing by hand.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("stallMs");
        QTest::newRow("search box, 57 ms") << "search" << 57;
        QTest::newRow("search box, 90 ms") << "search" << 90;
        QTest::newRow("a tile, 57 ms") << "tile" << 57;
    }
    void stalledScanLeavesTheTilesShown()
    {
        QFETCH(QString, focus);
        QFETCH(int, stallMs);
        TillRig rig(QStringLiteral("ADMIN"), true,
                    demoProducts() << productText("rice", R"("name":"Rice 5kg","basePrice":90,)"
                                                          R"("barcodes":[{"barcode":"4006381333931"}])"));
        pos::PosScreen *till = openTill(rig);
        QLineEdit *box = till->productArea()->searchBox();
        // The tile count before the scan, the demo products and the rice, is what the end of the
        // test has to find again. The tiles may appear late, so it is waited for.
        QTRY_COMPARE(till->productArea()->model()->rowCount(), 5);
        if (focus == QLatin1String("search"))
            box->setFocus();
        else
            till->productArea()->grid()->setFocus();
        // Splits the thirteen digits into 400638 and 1333931, so either part could be mistaken for
        // typing or for a code of its own.
        stalledScan(QStringLiteral("4006381333931"), 6, stallMs);
        settleKeys();
        QCOMPARE(cartSummary(rig.cart()), QStringLiteral("ricex1"));
        QCOMPARE(box->text(), QString());
        QCOMPARE(till->productArea()->model()->rowCount(), 5);
        // No message means that neither part was looked up as an unknown barcode.
        QCOMPARE(snackText(till), QString());
    }

    // With a tile focused, a scan adds the product and types nothing; slow
    // keys still go into the search box.
    void scanWithATileFocused()
    {
        TillRig rig;
        pos::PosScreen *till = openTill(rig);
        QLineEdit *box = till->productArea()->searchBox();
        till->productArea()->grid()->setFocus();
        scan(QStringLiteral("6001"));
        settleKeys();
        QCOMPARE(cartSummary(rig.cart()), QStringLiteral("colax1"));
        QCOMPARE(box->text(), QString());
        // Puts the focus back on the tiles, so the slow keys start from the same place as the scan
        // did.
        till->productArea()->grid()->setFocus();
        typeKeys(QStringLiteral("co"), kSlowMs);
        settleKeys();
        QTRY_COMPARE(box->text(), QStringLiteral("co"));
        // Slow Enter in the box: the one tile left is added.
        pressEnter(kSlowMs);
        // "co" leaves a single tile, so Enter adds a second cola to the line from the scan, and
        // the box is emptied for the next search.
        settleKeys();
        QCOMPARE(cartSummary(rig.cart()), QStringLiteral("colax2"));
        QCOMPARE(box->text(), QString());
    }
};

QTEST_MAIN(TestPosTillKeys)
#include "tst_pos_till_keys.moc"
