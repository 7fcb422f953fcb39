// The search pickers: the rows for a query, the reference lists, the field
// and the search sheet driven offscreen.
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/pick_rows.h"
#include "shared/pickers/reference_data.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/pickers/search_picker_sheet.h"
#include "shared/snack_bar.h"

#include "core/user_error.h"

#include "task_wait.h"

#include <QCoro/QCoroTimer>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

using namespace tandivo;

namespace {

// The caller's own type for the picker tests. The name serves as label, the barcode as extra
// search text and the size as second line.
struct Drink
{
    QString name;
    QString barcode;
    QString size;
};

// Order and contents matter to the tests: they refer to drinks by index, expect rows in this
// order, and count on Coke being the one with a size.
const QList<Drink> kDrinks{
    {QStringLiteral("Coke"), QStringLiteral("5449000000996"), QStringLiteral("330 ml")},
    {QStringLiteral("Coke Zero"), QStringLiteral("5449000131805"), QString()},
    {QStringLiteral("Fanta Orange"), QStringLiteral("5449000011527"), QString()},
    {QStringLiteral("Sprite"), QStringLiteral("5449000014535"), QString()}};

// The same mapping as in PickerForm::rebuild, but as ready-made items: label, search text, second
// line.
QList<PickItem> drinkItems()
{
    QList<PickItem> items;
    for (const Drink &d : kDrinks)
        items.append({d.name, d.barcode, d.size});
    return items;
}

// A row as text: "~none", "item", "+create".
QStringList rowTexts(const QList<PickRow> &rows)
{
    QStringList out;
    for (const PickRow &r : rows) {
        // The prefix makes the kind of a row part of its text, so a create row and an item with
        // the same title do not compare equal.
        const QString prefix = r.kind == PickRow::Kind::none     ? QStringLiteral("~")
                               : r.kind == PickRow::Kind::create ? QStringLiteral("+")
                                                                 : QString();
        out << prefix + r.title;
    }
    return out;
}

// A field may have no list yet; that reads as no rows, which lets a retrying check call this
// before the list exists.
QStringList shownRows(const PickRowList *list)
{
    return list ? rowTexts(list->rows()) : QStringList();
}

// Item views take their mouse events on the viewport, and visualRect is in the viewport's
// coordinates, so the click goes there and not to the list itself.
void clickRow(PickRowList *list, int row)
{
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// A form with a drink picker and another field to move the focus to. The
// owner keeps the chosen drink and sets the options again on each change,
// unless it only collects picks (value stays none).
struct PickerForm
{
    // Declared first because the initialisers of the two widgets below take its address as their
    // parent; it also deletes them.
    QWidget window;
    SearchPickerField *field = new SearchPickerField(&window);
    QLineEdit *other = new QLineEdit(&window);
    QList<Drink> options = kDrinks;
    std::optional<Drink> value;
    // When set, a pick is recorded in told but neither kept in value nor handed back to the field.
    bool collectOnly = false;
    QStringList told; // each onChanged: the name, or "(none)"
    // The field gets this through rebuild, so a test that changes it must call rebuild before it
    // has an effect.
    std::function<QCoro::Task<std::optional<Drink>>(QString)> onCreate;

    explicit PickerForm(std::optional<Drink> initial = std::nullopt) : value(std::move(initial))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addStretch(1);
        window.resize(500, 500);
        rebuild();
    }

    // False means the test cannot go on: the window did not become active, or the picker kept the
    // focus. Focus checks are meaningless in either case.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        other->setFocus(); // the window gave the focus to the picker
        return !field->lineEdit()->hasFocus();
    }

    void rebuild()
    {
        // Passes the form's present state to the field: options, chosen value and callbacks
        // together. Changes to the members mean nothing to the field until this runs.
        field->setOptions<Drink>(options, value,
                                 {.labelOf = [](const Drink &d) { return d.name; },
                                  .searchTextOf = [](const Drink &d) { return d.barcode; },
                                  .subtitleOf = [](const Drink &d) { return d.size; },
                                  .onChanged =
                                      [this](std::optional<Drink> d) {
                                          // The name is read before the drink is moved into value;
                                          // the other way round it would be read from a moved-from
                                          // object.
                                          told << (d ? d->name : QStringLiteral("(none)"));
                                          if (!collectOnly) {
                                              value = std::move(d);
                                              // Runs inside the field's own onChanged, so the
                                              // field is given new options and callbacks while it
                                              // is still telling the owner about the pick.
                                              rebuild();
                                          }
                                      },
                                  .onCreate = onCreate});
    }

    QString text() const { return field->lineEdit()->text(); }
    bool listShown() const { return field->rowList() && field->rowList()->isVisible(); }
    // Selecting the text first makes the keys replace the label shown. An empty string sends no
    // keys and leaves the field focused with its text selected.
    void type(const QString &s)
    {
        field->lineEdit()->setFocus(Qt::MouseFocusReason);
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), s);
    }
};

// Finishes without waiting for anything, as when a user cancels the creation at once.
QCoro::Task<std::optional<Drink>> createNothing(QString)
{
    co_return std::nullopt;
}

// The wait makes the refusal arrive from the event loop, after the click has returned, so the
// field has to handle an exception from a task that was suspended.
QCoro::Task<std::optional<Drink>> createRefused(QString)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    throw UserError(QStringLiteral("Drinks are added under Products."));
}

// The created name differs from the typed one, so a test can tell whether the field shows the
// created item or merely keeps the typed text.
QCoro::Task<std::optional<Drink>> createDrink(QString name)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    co_return Drink{name + QStringLiteral(" Light"), QString(), QString()};
}

} // namespace

// The first tests check rows and reference lists without any window; the others drive real widgets
// with keys and clicks. Those need an active window, because focus decides when the list shows and
// when the label comes back.
class TestPickers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("noneLabel"); // "" for none
        QTest::addColumn<bool>("canCreate");
        QTest::addColumn<QString>("createLabel"); // "" for the default
        QTest::addColumn<QStringList>("rows");
        // With an empty query the items come in the order given, not sorted by how well they
        // match.
        const QStringList all{"Coke", "Coke Zero", "Fanta Orange", "Sprite"};

        // The query is trimmed to nothing, and with nothing to name there is no create row even
        // though creating is allowed.
        QTest::newRow("spaces only: everything, in order, no create row") << "   "
                                                                          << "" << true << "" << all;
        QTest::newRow("empty query") << ""
                                     << "" << false << "" << all;
        QTest::newRow("case-insensitive substring") << "ZER"
                                                    << "" << false << "" << QStringList{"Coke Zero"};
        QTest::newRow("query trimmed") << "  oran "
                                       << "" << false << "" << QStringList{"Fanta Orange"};
        // The two blanks inside the query are not folded into one, so it does not match the single
        // blank in Coke Zero.
        QTest::newRow("inner blanks kept") << "coke  zero"
                                           << "" << false << "" << QStringList{};
        // The comparison that hides the create row ignores case, so COKE counts as already there.
        // Coke Zero stays because it contains the query.
        QTest::newRow("a name equal to the query: no create row")
            << "COKE"
            << "" << true << "" << QStringList{"Coke", "Coke Zero"};
        QTest::newRow("names only containing the query: create row")
            << "cok"
            << "" << true << "" << QStringList{"Coke", "Coke Zero", "+Add \"cok\""};
        // The row takes the query without its outer blanks but in the user's own spelling.
        QTest::newRow("create row carries the trimmed query")
            << " fanta "
            << "" << true << "" << QStringList{"Fanta Orange", "+Add \"fanta\""};
        // Just the barcode of Fanta Orange contains these digits. A match on search text does not
        // hide the create row, since no label equals the query.
        QTest::newRow("match through the search text, create still offered")
            << "5449000011"
            << "" << true << "" << QStringList{"Fanta Orange", "+Add \"5449000011\""};
        QTest::newRow("match through the search text") << "000014535"
                                                       << "" << false << "" << QStringList{"Sprite"};
        QTest::newRow("none row first") << "spr"
                                        << "None" << false << "" << QStringList{"~None", "Sprite"};
        QTest::newRow("none row with everything")
            << " "
            << "All drinks" << true << "" << QStringList{"~All drinks"} + all;
        // A none row on its own would look like a result, so it goes when there is neither a match
        // nor a create row.
        QTest::newRow("nothing matches: not even the none row") << "tea"
                                                                << "None" << false << "" << QStringList{};
        // The create row is something to choose, so here the none row comes back in front of it.
        QTest::newRow("nothing matches but a create row")
            << "tea"
            << "None" << true << "" << QStringList{"~None", "+Add \"tea\""};
        // One placeholder is filled and the second stays as it is, so a label does not repeat the
        // query.
        QTest::newRow("caller's create label, first %s only")
            << "tea"
            << "" << true << "Add \"%s\" as a new %s" << QStringList{"+Add \"tea\" as a new %s"};
        // Taken as a pattern this would match every drink; taken as text it is in no label and no
        // barcode.
        QTest::newRow("query taken literally") << ".*"
                                               << "" << false << "" << QStringList{};
    }

    void rows()
    {
        QFETCH(QString, query);
        QFETCH(QString, noneLabel);
        QFETCH(bool, canCreate);
        QFETCH(QString, createLabel);
        QFETCH(QStringList, rows);
        PickRowRules rules;
        // The rule is set just when the column has text, so an empty column tests the default of
        // the rules and not an empty label.
        if (!noneLabel.isEmpty())
            rules.noneLabel = noneLabel;
        rules.canCreate = canCreate;
        if (!createLabel.isEmpty())
            rules.createLabel = createLabel;
        QCOMPARE(rowTexts(pickRows(drinkItems(), query, rules)), rows);
    }

    void rowsPointAtTheirItems()
    {
        const QList<PickRow> rows = pickRows(drinkItems(), QStringLiteral("coke"), {});
        QCOMPARE(rows.size(), 2);
        // The number is the place in the list passed in, which is how a picked row leads back to
        // its item after narrowing.
        QCOMPARE(rows[0],
                 (PickRow{PickRow::Kind::item, 0, QStringLiteral("Coke"), QStringLiteral("330 ml")}));
        QCOMPARE(rows[1].item, 1);
        QCOMPARE(rows[1].subtitle, QString());
    }

    void referenceLists()
    {
        const QList<PickOption> currencies = currencyOptions();
        // The exact counts and the first and last entries are fixed here, so an entry added to or
        // taken from the lists has to be matched in this test.
        QCOMPARE(currencies.size(), 70);
        QCOMPARE(currencies.first(), (PickOption{"GHS", QStringLiteral("GHS \u2014 Ghanaian Cedi")}));
        QCOMPARE(currencies.at(2), (PickOption{"USD", QStringLiteral("USD \u2014 US Dollar")}));
        QCOMPARE(currencies.last(), (PickOption{"SDG", QStringLiteral("SDG \u2014 Sudanese Pound")}));
        QSet<QString> codes;
        for (const PickOption &c : currencies) {
            QCOMPARE(c.value.size(), 3);
            QVERIFY(c.label.startsWith(c.value + QStringLiteral(" \u2014 ")));
            codes.insert(c.value);
        }
        // The set drops repeats, so a size equal to the list's shows that no code occurs twice.
        QCOMPARE(codes.size(), 70);

        const QList<PickOption> countries = countryOptions();
        QCOMPARE(countries.size(), 197);
        QCOMPARE(countries.first().value, QStringLiteral("Afghanistan"));
        QCOMPARE(countries.last().value, QStringLiteral("Zimbabwe"));
        QSet<QString> names;
        for (const PickOption &c : countries) {
            // A country's value is its displayed name, not a code, so changing a label changes the
            // value a pick returns too.
            QCOMPARE(c.label, c.value);
            names.insert(c.value);
        }
        QCOMPARE(names.size(), 197);
        QVERIFY(names.contains(QStringLiteral("C\u00f4te d'Ivoire")));
        QVERIFY(names.contains(QStringLiteral("Congo (Kinshasa)")));
        QVERIFY(names.contains(QStringLiteral("Ghana")));
    }

    void leavingTheFieldRestoresTheLabel()
    {
        PickerForm f(kDrinks[0]);
        QVERIFY(f.show());
        QCOMPARE(f.text(), QStringLiteral("Coke"));
        QVERIFY(!f.listShown());

        f.type(QStringLiteral("fan"));
        QVERIFY(f.listShown());
        QCOMPARE(shownRows(f.field->rowList()), QStringList{"Fanta Orange"});
        // The list stays within 420 by 320 pixels whatever room the window has.
        QVERIFY(f.field->rowList()->width() <= 420 && f.field->rowList()->height() <= 320);

        f.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.text(), QStringLiteral("Coke"));
        QVERIFY(!f.listShown());
        // Leaving the field with other text in it is not a pick, so the owner hears nothing and
        // keeps its value.
        QVERIFY(f.told.isEmpty());

        // Typed over an empty field: empty again.
        PickerForm empty;
        QVERIFY(empty.show());
        empty.type(QStringLiteral("spr"));
        empty.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(empty.text(), QString());
    }

    // Rows with a second line, in a font sized in pixels as the theme sizes
    // its fonts: painted without font warnings, the second line smaller.
    void subtitlesUnderAPixelSizedFont()
    {
        // Set before any widget is painted, so that a matching warning at any later point fails
        // the test. Qt complains about the point size when one is set that is not above zero.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Point size")));
        PickerForm f;
        QFont font = f.window.font();
        // A font sized in pixels reports a point size of -1, so a smaller second line has to be
        // worked out from the pixel size.
        font.setPixelSize(14);
        f.window.setFont(font);
        QVERIFY(f.show());
        // The letter o matches Coke, whose 330 ml gives the list a second line to paint.
        f.type(QStringLiteral("o"));
        QVERIFY(f.listShown());
        // Grabbing paints the list at once, so a font warning comes within this test and does not
        // depend on the event loop.
        QVERIFY(!f.field->rowList()->grab().isNull());
    }

    void pickingTellsTheOwner()
    {
        PickerForm f;
        f.field->setNoneLabel(QStringLiteral("No drink"));
        QVERIFY(f.show());

        // Keys move a highlight through the rows; Enter picks.
        f.type(QStringLiteral("o"));
        QCOMPARE(shownRows(f.field->rowList()),
                 (QStringList{"~No drink", "Coke", "Coke Zero", "Fanta Orange"}));
        // Nothing is highlighted at first, so three presses go to the none row, Coke and Coke
        // Zero.
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Down);
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Down);
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Down);
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.told, QStringList{"Coke Zero"});
        QCOMPARE(f.text(), QStringLiteral("Coke Zero"));
        QVERIFY(!f.listShown());
        // The focus stays for Tab to go on to the next field (not to the top of the window).
        QVERIFY(f.field->lineEdit()->hasFocus());
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Tab);
        QVERIFY(f.other->hasFocus());
        QCOMPARE(f.text(), QStringLiteral("Coke Zero"));

        // The none row clears the choice.
        f.type(QStringLiteral("sp"));
        // Row 0 is the none row, ahead of Sprite. Choosing it tells the owner of no drink, which
        // is a change like any other.
        clickRow(f.field->rowList(), 0);
        QCOMPARE(f.told, (QStringList{"Coke Zero", "(none)"}));
        QCOMPARE(f.text(), QString());
        QVERIFY(!f.value);

        // An owner that only collects picks gets an empty field back.
        f.collectOnly = true;
        f.type(QStringLiteral("sprite"));
        // With the none label still set, Sprite is in row 1.
        clickRow(f.field->rowList(), 1);
        QCOMPARE(f.told.last(), QStringLiteral("Sprite"));
        // The owner was told but set no value, so the field goes back to what its value says,
        // which is nothing.
        QCOMPARE(f.text(), QString());

        // The clear button: there while a value is chosen or text is typed.
        f.collectOnly = false;
        // The member alone does not reach the field; the rebuild after it does. No pick takes
        // place, so told does not grow.
        f.value = kDrinks[3];
        f.rebuild();
        QCOMPARE(f.text(), QStringLiteral("Sprite"));
        auto *clear = f.field->findChild<QAction *>(QStringLiteral("pickerClear"));
        QVERIFY(clear->isVisible());
        QCOMPARE(clear->toolTip(), QStringLiteral("Clear"));
        // Clearing goes through onChanged like a pick. The form then rebuilds with no value, which
        // empties the text and hides the button.
        clear->trigger();
        QCOMPARE(f.told.last(), QStringLiteral("(none)"));
        QCOMPARE(f.text(), QString());
        QVERIFY(!clear->isVisible());
    }

    void ownerChangesTheValue()
    {
        PickerForm f(kDrinks[0]);
        QVERIFY(f.show());
        f.value = kDrinks[1];
        f.rebuild();
        QCOMPARE(f.text(), QStringLiteral("Coke Zero"));

        // While the user types, the typed text stays until the field is left.
        f.type(QStringLiteral("fa"));
        // The owner changes the value in the middle of typing, as a refresh of its data might.
        f.value = kDrinks[3];
        f.rebuild();
        QCOMPARE(f.text(), QStringLiteral("fa"));
        f.other->setFocus(Qt::TabFocusReason);
        // The label that comes back is that of the newest value, not of Coke Zero, which was shown
        // when typing began.
        QCOMPARE(f.text(), QStringLiteral("Sprite"));
    }

    void createRow()
    {
        PickerForm f(kDrinks[0]);
        f.onCreate = createNothing;
        f.rebuild();
        QVERIFY(f.show());

        // Nothing created: the earlier value's label, nobody told.
        f.type(QStringLiteral("tea"));
        // No drink matches and no none label is set, so the create row is alone and the click on
        // row 0 meets it.
        QCOMPARE(shownRows(f.field->rowList()), QStringList{"+Add \"tea\""});
        clickRow(f.field->rowList(), 0);
        // The result of a creation goes through a task, so the label is waited for and not read at
        // once.
        QTRY_COMPARE(f.text(), QStringLiteral("Coke"));
        QVERIFY(f.told.isEmpty());

        // A refused create: its text in the red snack bar, the earlier label back.
        f.onCreate = createRefused;
        f.rebuild();
        f.type(QStringLiteral("tea"));
        clickRow(f.field->rowList(), 0);
        // The refusal comes after the 10 ms wait, so the snack bar is polled for. It belongs to
        // the form's window.
        QTRY_VERIFY(SnackBar::current(&f.window));
        QCOMPARE(SnackBar::current(&f.window)->text(), QStringLiteral("Drinks are added under Products."));
        QCOMPARE(f.text(), QStringLiteral("Coke"));
        QVERIFY(f.told.isEmpty());

        // A created item is told and shown.
        f.onCreate = createDrink;
        f.field->setCreateLabel(QStringLiteral("Add \"%s\" as a new drink"));
        f.rebuild();
        // The blanks around the query reach neither the row's label nor the name passed to the
        // creator, as "tea Light" shows further down.
        f.type(QStringLiteral(" tea "));
        QCOMPARE(shownRows(f.field->rowList()), QStringList{"+Add \"tea\" as a new drink"});
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Down);
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Return);
        // Starting a creation takes the focus out of the field, unlike picking an existing item,
        // which leaves it there.
        QVERIFY(!f.field->lineEdit()->hasFocus());
        // The creator sleeps first, so the owner hears of the new drink later than the key press.
        QTRY_COMPARE(f.told, QStringList{"tea Light"});
        QCOMPARE(f.text(), QStringLiteral("tea Light"));
        QCOMPARE(f.value->name, QStringLiteral("tea Light"));
    }

    void sheetPicksAValue()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto task = showSearchPicker(&window, currencyOptions(), QStringLiteral("GHS"),
                                     QStringLiteral("Select currency"));
        // The sheet is looked up right after the call, without running the event loop, so it has
        // to be open by the time showSearchPicker hands back its task.
        auto *sheet = qobject_cast<SearchPickerSheet *>(BottomSheet::current(&window));
        QVERIFY(sheet);
        QCOMPARE(sheet->height(), 420);
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("sheetTitle"))->text(),
                 QStringLiteral("Select currency"));
        auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("search"));
        auto *list = sheet->findChild<PickRowList *>(QStringLiteral("pickList"));
        QVERIFY(search->hasFocus());
        QCOMPARE(search->placeholderText(), QStringLiteral("Search"));
        QCOMPARE(list->model()->rowCount(), 70);
        // The row of the value passed in is marked as the current one, and the next row is looked
        // at to show that the mark is not on everything.
        QVERIFY(list->model()->index(0, 0).data(PickRowList::CheckedRole).toBool());
        QVERIFY(!list->model()->index(1, 0).data(PickRowList::CheckedRole).toBool());

        // The matches keep the order of the currency list and are not sorted by name.
        QTest::keyClicks(search, QStringLiteral("dollar"));
        QCOMPARE(shownRows(list), (QStringList{QStringLiteral("USD \u2014 US Dollar"),
                                               QStringLiteral("CAD \u2014 Canadian Dollar"),
                                               QStringLiteral("AUD \u2014 Australian Dollar"),
                                               QStringLiteral("NZD \u2014 New Zealand Dollar"),
                                               QStringLiteral("SGD \u2014 Singapore Dollar"),
                                               QStringLiteral("HKD \u2014 Hong Kong Dollar"),
                                               QStringLiteral("LRD \u2014 Liberian Dollar")}));
        search->clear();
        // The leading blank is dropped before matching, as in the field.
        QTest::keyClicks(search, QStringLiteral(" usd"));
        QCOMPARE(shownRows(list), QStringList{QStringLiteral("USD \u2014 US Dollar")});
        clickRow(list, 0);
        // The pick ends the task with the option's value, the code, and not with its label. The
        // task is moved because it cannot be copied.
        QCOMPARE(test::wait(std::move(task)), std::optional(QStringLiteral("USD")));
        QCOMPARE(BottomSheet::current(&window), nullptr);
    }

    // Typing and Enter, no arrow key: the first match is picked.
    // A long list is made and matched off the interface thread: what shows
    // and what Enter picks follow the newest text (an answer for an older
    // one is dropped), even when Enter comes before the answer.
    void longListFollowsTheNewestText()
    {
        PickerForm f;
        // Added to the four drinks this puts the list above the length at which the field works
        // off the interface thread. No filler contains "co" or "zer", so those queries still find
        // just drinks.
        for (qsizetype i = 0; i < SearchPickerField::offThreadItems; ++i)
            f.options << Drink{QStringLiteral("Filler %1").arg(i), QStringLiteral("F%1").arg(i), QString()};
        f.rebuild();
        QVERIFY(f.show());
        f.type(QStringLiteral("co"));
        // Pressed straight after typing, most likely before the match is done. The field has to
        // remember it and pick once the answer for this text is there.
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.told, QStringList{"Coke"});
        QCOMPARE(f.text(), QStringLiteral("Coke"));
        QVERIFY(!f.listShown());

        f.type(QStringLiteral("zer"));
        // The rows come from another thread, so the check retries until they are there; until then
        // the list may be missing or hold other rows.
        QTRY_COMPARE(shownRows(f.field->rowList()), QStringList{"Coke Zero"});
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Escape);
        QVERIFY(!f.listShown());

        // Typed and left before the answer came: no list shows afterwards.
        f.type(QStringLiteral("fill"));
        f.other->setFocus();
        // Runs the event loop for a while, so that an answer still on its way is delivered before
        // the checks and gets its chance to open the list wrongly.
        QTest::qWait(50);
        QVERIFY(!f.listShown());
        QCOMPARE(f.text(), QStringLiteral("Coke"));
    }

    // A long list replaced while its rows show (new figures, another order):
    // the old rows go at once, so a click cannot choose by an old row's place
    // in the new list; an Enter that waited for a match, or for the first
    // rows (a scanner's code and Enter on a picker just opened), picks from
    // the new list.
    void replacedLongListPicksFromTheNewRows_data()
    {
        // Each name selects a branch of the test, which sets the field up and replaces the list at
        // a different moment.
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the rows left on show") << "click";
        QTest::newRow("Enter while the match runs") << "enter";
        QTest::newRow("Enter before the first rows") << "first";
        QTest::newRow("Escape after that Enter") << "escape";
    }
    void replacedLongListPicksFromTheNewRows()
    {
        QFETCH(QString, how);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new SearchPickerField(&window);
        auto *other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addStretch(1);
        window.resize(500, 500);
        QList<PickItem> items;
        // The fillers make the list long enough for the other thread, and Coke Zero behind them
        // gets the last place.
        for (qsizetype i = 0; i < SearchPickerField::offThreadItems; ++i)
            items.append({QStringLiteral("Filler %1").arg(i), QString(), QString()});
        items.append({QStringLiteral("Coke Zero"), QStringLiteral("5449000131805"), QString()});
        // Reversing makes a mixed-up place visible: Coke Zero's old place now holds Filler 0, and
        // its new place 0 is Filler 0 in the old list.
        QList<PickItem> moved(items.crbegin(), items.crend()); // Coke Zero first now
        QStringList told;
        // Each set of callbacks keeps its own copy of the list it was made for, so the label
        // recorded shows which list a place was looked up in. A place outside the list gives an
        // empty label and not a failed assertion.
        const auto callbacksOf = [&told](QList<PickItem> list) {
            SearchPickerField::Callbacks c;
            c.chooseItem = [&told, list](qsizetype i) { told << list.value(i).label; };
            return c;
        };
        if (how == u"first" || how == u"escape") {
            // No rows exist yet and awaitItems tells the field that they are coming, so an Enter
            // is kept and not taken as finding nothing.
            field->setItems({}, std::nullopt, callbacksOf({}));
            field->awaitItems();
        } else {
            field->setItems(items, std::nullopt, callbacksOf(items));
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->lineEdit()->setFocus();
        // A hidden list counts as no rows, so the checks below are about what the user can see.
        const auto shown = [field] {
            return field->rowList() && field->rowList()->isVisible() ? shownRows(field->rowList()) : QStringList();
        };
        if (how == u"click") {
            QTest::keyClicks(field->lineEdit(), QStringLiteral("coke zero"));
            QTRY_COMPARE(shown(), QStringList{"Coke Zero"});
            field->setItems(moved, std::nullopt, callbacksOf(moved));
            // Checked at once, without waiting: the old rows have to be gone when setItems
            // returns, not when the new match is done.
            QCOMPARE(shown(), QStringList());
            // With the rows gone the click meets nothing, so nobody is told. The same click after
            // the new rows are shown picks Coke Zero.
            clickRow(field->rowList(), 0);
            QCOMPARE(told, QStringList());
            QTRY_COMPARE(shown(), QStringList{"Coke Zero"});
            clickRow(field->rowList(), 0);
        } else if (how == u"enter") {
            QTest::keyClicks(field->lineEdit(), QStringLiteral("5449000131805"));
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
            // The Enter still waits for a match in the old list. It has to be carried over to the
            // new one and be answered with the new callbacks.
            field->setItems(moved, std::nullopt, callbacksOf(moved));
        } else {
            QTest::keyClicks(field->lineEdit(), QStringLiteral("5449000131805"));
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
            // With no rows there is nothing to pick yet, and the Enter must not be reported as an
            // empty choice.
            QCOMPARE(told, QStringList());
            QVERIFY(field->lineEdit()->hasFocus()); // the Enter waited in the field
            if (how == u"escape") {
                // Cancelled before the rows came: nothing is picked when they do.
                QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
                field->setItems(items, std::nullopt, callbacksOf(items));
                // Long enough for the rows to be made and matched, so that a cancelled Enter that
                // was still remembered would show up as a pick.
                QTest::qWait(200);
                QCOMPARE(told, QStringList());
                // Leaves before the common check at the end, which expects a pick.
                return;
            }
            field->setItems(items, std::nullopt, callbacksOf(items));
        }
        // Shared by the three other branches: whichever way the list was replaced or filled, there
        // is one pick and it is Coke Zero.
        QTRY_COMPARE(told, QStringList{"Coke Zero"});
    }

    // A long list of records (tens of thousands of customers) is freed off
    // the interface thread, when replaced and when the field goes; a short
    // one where it is. Callbacks given to setItems stay on the interface
    // thread whatever the length (they may hold a model index).
    void longListsAreFreedOffTheInterfaceThread_data()
    {
        QTest::addColumn<bool>("options"); // setOptions, else setItems
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<bool>("destroyed");
        QTest::addColumn<bool>("atOnce"); // before the rows are made
        QTest::addColumn<bool>("offThread");
        const qsizetype longList = SearchPickerField::offThreadItems;
        QTest::newRow("options, long, replaced") << true << longList << false << false << true;
        QTest::newRow("options, long, field gone") << true << longList << true << false << true;
        // Replaced while another thread may still be making rows from the records, so the list has
        // to live until that work is done and then still be freed off the interface thread.
        QTest::newRow("options, long, replaced before its rows are made")
            << true << longList << false << true << true;
        QTest::newRow("options, long, field gone before its rows are made")
            << true << longList << true << true << true;
        QTest::newRow("options, short, replaced") << true << qsizetype(3) << false << false << false;
        // For setItems the thing watched is held by the callback, not by a record, so it is freed
        // on the interface thread even for a long list.
        QTest::newRow("items, long, field gone") << false << longList << true << false << false;
    }
    void longListsAreFreedOffTheInterfaceThread()
    {
        QFETCH(bool, options);
        QFETCH(qsizetype, count);
        QFETCH(bool, destroyed);
        QFETCH(bool, atOnce);
        QFETCH(bool, offThread);
        // Its destructor notes the thread it runs on. All holders share one object, so that is the
        // thread on which the last of them goes.
        struct FreedOn
        {
            explicit FreedOn(std::atomic<QThread *> *w) : where(w) {}
            ~FreedOn() { where->store(QThread::currentThread()); }
            std::atomic<QThread *> *where;
        };
        struct Record
        {
            QString name;
            std::shared_ptr<FreedOn> freed;
        };
        // Atomic because another thread may write it while this one polls. It is declared before
        // the field, so it is still there when the field and its records go.
        std::atomic<QThread *> freedOn{nullptr};
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Owned by the pointer although it has a parent: deleting a child takes it out of its
        // parent, and the pointer goes out of scope before the window does.
        auto field = std::make_unique<SearchPickerField>(&window);
        layout->addWidget(field.get());
        window.resize(500, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The label with the highest number; with three records that is Customer 2.
        const QString last = QStringLiteral("Customer %1").arg(count - 1);
        {
            // The enclosing block ends the test's own hold on the object. Held any longer it would
            // keep the object alive, and nothing would ever be noted.
            auto freed = std::make_shared<FreedOn>(&freedOn);
            if (options) {
                QList<Record> records;
                for (qsizetype i = 0; i < count; ++i)
                    records.append({QStringLiteral("Customer %1").arg(i), freed});
                // The records are moved in, so no copy stays behind in the test and the field
                // decides where they are freed.
                field->setOptions<Record>(std::move(records), std::nullopt,
                                          {.labelOf = [](const Record &r) { return r.name; },
                                           .onChanged = [](std::optional<Record>) {}});
            } else {
                QList<PickItem> items;
                for (qsizetype i = 0; i < count; ++i)
                    items.append({QStringLiteral("Customer %1").arg(i), QString(), QString()});
                SearchPickerField::Callbacks callbacks;
                callbacks.chooseItem = [freed](qsizetype) {};
                field->setItems(std::move(items), std::nullopt, std::move(callbacks));
            }
        }
        // In the "before its rows are made" cases this is skipped, so the list is replaced or the
        // field deleted directly after it was filled.
        if (!atOnce) {
            // The rows are in the field (a long list's are made off the thread).
            field->lineEdit()->setFocus();
            QTest::keyClicks(field->lineEdit(), last);
            // Once the last label shows, the rows made from the whole list are in the field.
            QTRY_VERIFY(shownRows(field->rowList()).contains(last));
            QCOMPARE(freedOn.load(), nullptr);
        }
        if (destroyed)
            field.reset();
        else
            field->setItems({}, std::nullopt, {});
        // Freeing on another thread finishes some time later, so the note is waited for. Waiting
        // also keeps that thread from writing to a local that has gone.
        QTRY_VERIFY(freedOn.load() != nullptr);
        QCOMPARE(freedOn.load() != QThread::currentThread(), offThread);
    }

    void enterPicksTheFirstMatch()
    {
        PickerForm f;
        f.field->setNoneLabel(QStringLiteral("No drink"));
        QVERIFY(f.show());
        f.type(QStringLiteral("co"));
        QCOMPARE(shownRows(f.field->rowList()), (QStringList{"~No drink", "Coke", "Coke Zero"}));
        // No arrow key was pressed, so Enter passes over the none row in row 0 and takes the first
        // real match.
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.told, QStringList{"Coke"});
        QCOMPARE(f.text(), QStringLiteral("Coke"));
        QVERIFY(!f.listShown());

        // Nothing typed: Enter picks nothing, not even the none row.
        f.other->setFocus();
        // Sends no keys: it focuses the field and selects its text, and the clear after it leaves
        // an empty query with the list open.
        f.type(QString());
        f.field->lineEdit()->clear();
        QVERIFY(f.listShown());
        f.told.clear();
        // The keypad's Enter is a key of its own in Qt, so the test uses it here and Return above.
        QTest::keyClick(f.field->lineEdit(), Qt::Key_Enter);
        QVERIFY(f.told.isEmpty());
    }

    // A country picked from the sheet with the keyboard: the first match is
    // taken, the focus goes back to the button that opened the sheet and the
    // name field's text is not selected.
    void sheetEnterPicksTheFirstMatchAndGivesTheFocusBack()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *name = new QLineEdit(QStringLiteral("Ama Serwaa"), &window);
        auto *country = new QPushButton(QStringLiteral("Country"), &window);
        auto *phone = new QLineEdit(QStringLiteral("024 000 0000"), &window);
        layout->addWidget(name);
        layout->addWidget(country);
        layout->addWidget(phone);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The opener needs the focus before the sheet takes it, as the sheet is expected to give
        // it back to this button.
        country->setFocus(Qt::TabFocusReason);

        auto task =
            showSearchPicker(&window, countryOptions(), std::nullopt, QStringLiteral("Select country"));
        auto *search = BottomSheet::current(&window)->findChild<QLineEdit *>(QStringLiteral("search"));
        QVERIFY(search->hasFocus());
        QTest::keyClicks(search, QStringLiteral("gha"));
        const QStringList shown =
            shownRows(BottomSheet::current(&window)->findChild<PickRowList *>(QStringLiteral("pickList")));
        // Afghanistan contains "gha" too and comes first in the list, so Enter takes it and not
        // Ghana, which begins with the query.
        QCOMPARE(shown, (QStringList{"Afghanistan", "Ghana"}));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(test::wait(std::move(task)), std::optional(QStringLiteral("Afghanistan")));
        QCOMPARE(BottomSheet::current(&window), nullptr);
        QVERIFY(country->hasFocus());
        // A line edit that gets the focus by Tab selects its text, so an empty selection in both
        // neighbours shows that the focus did not pass through them.
        QCOMPARE(name->selectedText(), QString());
        QCOMPARE(phone->selectedText(), QString());

        // Enter on an empty search picks nothing.
        auto none = showSearchPicker(&window, countryOptions(), std::nullopt, QString());
        search = BottomSheet::current(&window)->findChild<QLineEdit *>(QStringLiteral("search"));
        QTest::keyClick(search, Qt::Key_Return);
        // The sheet is still open after the Enter; Escape then closes it without a value.
        QVERIFY(BottomSheet::current(&window));
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(test::wait(std::move(none)), std::nullopt);
        QVERIFY(country->hasFocus());
        QCOMPARE(phone->selectedText(), QString());
    }

    void sheetClosedWithoutAPick()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto closed =
            showSearchPicker(&window, countryOptions(), std::nullopt, QStringLiteral("Select country"));
        QTest::mouseClick(
            BottomSheet::current(&window)->findChild<QToolButton *>(QStringLiteral("sheetClose")),
            Qt::LeftButton);
        QCOMPARE(test::wait(std::move(closed)), std::nullopt);

        // Opened with Ghana as the current value. Cancelling gives no value, not the current one,
        // so a caller must read that as "leave it as it was".
        auto escaped = showSearchPicker(&window, countryOptions(), QStringLiteral("Ghana"), QString());
        QTest::keyClick(BottomSheet::current(&window)->findChild<QLineEdit *>(QStringLiteral("search")),
                        Qt::Key_Escape);
        QCOMPARE(test::wait(std::move(escaped)), std::nullopt);

        // The window goes away with the sheet open.
        auto *doomed = new QWidget;
        doomed->resize(400, 400);
        doomed->show();
        auto orphaned = showSearchPicker(doomed, countryOptions(), std::nullopt, QString());
        // Deletes the sheet with its window while the task is pending. The task still has to end,
        // or its caller would wait forever.
        delete doomed;
        QCOMPARE(test::wait(std::move(orphaned), std::chrono::seconds(2)), std::nullopt);
    }

    // Tab goes from field to field: from the one before the picker, to the
    // picker's text, to the field after; its clear and arrow buttons and a
    // button beside it ("New supplier") are the mouse's, never stops.
    void tabGoesFromFieldToField_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("sideButton");
        QTest::addColumn<QStringList>("stops");
        // Starting from the field before the picker, three presses go through the picker and the
        // field after it and wrap round to the start. An extra stop would shift the names.
        const QStringList stops{QStringLiteral("pickerText"), QStringLiteral("after"),
                                QStringLiteral("before")};
        QTest::newRow("empty") << false << false << stops;
        QTest::newRow("a value chosen") << true << false << stops;
        QTest::newRow("a value chosen, a button beside") << true << true << stops;
    }
    void tabGoesFromFieldToField()
    {
        QFETCH(bool, chosen);
        QFETCH(bool, sideButton);
        QFETCH(QStringList, stops);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        layout->addWidget(before);
        // The form is used for its picker alone. Its other line edit stays in the form's own
        // window, which is not shown, and so is no stop here.
        PickerForm f(chosen ? std::optional<Drink>(kDrinks.first()) : std::nullopt);
        // Qt's default tab order follows the order in which widgets join a window, so the picker
        // moves in after "before" exists and ahead of "after" being made.
        f.field->setParent(&window);
        if (sideButton)
            f.field->addSideButton(Glyph::personAdd, QStringLiteral("newDrink"), QStringLiteral("New drink"));
        layout->addWidget(f.field);
        auto *after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QStringList visited;
        for (int i = 0; i < stops.size(); ++i) {
            // The key goes to whichever widget has the focus at that moment, so each press goes on
            // from where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(visited, stops);
    }
};

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
