// The manufacturing screens against the in-process stand-in: the rows'
// second lines, the today band (edges of the red rate, no band for drafts)
// and the empty panels; the run sheet per status (buttons, figures, waste
// note) with a refusal shown and the sheet kept, then its message after a
// change; the new-run sheet (recipes offered, estimate, a figure that does
// not read stopping the save on its field, the body); the recipe sheet's
// starting lines, its line rules and the close button of the last line.
#include "features/manufacturing/production_screen.h"
#include "features/manufacturing/recipes/recipe_line.h"
#include "features/manufacturing/recipes/recipe_sheet.h"
#include "features/manufacturing/runs/new_run_sheet.h"
#include "features/manufacturing/runs/run_sheet.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/user_error.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/form_field.h"
#include "shared/ui/stat_card.h"

#include "signed_in_rig.h"
#include "screen_shot.h"
#include "task_wait.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::test;
using namespace tandivo::manufacturing;

namespace {

// The picker tests type "White" or "Flour" and need exactly one match, so another product matching
// either text would make pick() fail.
const char *kProducts = R"([{"id":"bread","sku":"BR-1","name":"White bread","basePrice":10},
    {"id":"cake","sku":"CK-1","name":"Sponge cake","basePrice":30},
    {"id":"flour","sku":"RAW-1","name":"Flour","basePrice":2},
    {"id":"sugar","sku":"RAW-2","name":"Sugar","basePrice":3}])";

// The materials of "mix" cost 5 x 2 + 1 x 3 = 13 for an output of 10, or 1.30 a unit; the
// estimates in newRunSheet follow from this. "old" is inactive and shares its product with "mix",
// to show that it is not offered.
const char *kRecipes = R"([
    {"id":"mix","productId":"bread","name":"White mix","outputQty":10,"product":{"name":"White bread"},
     "items":[{"productId":"flour","quantity":5,"product":{"costPrice":2}},
              {"productId":"sugar","quantity":1,"product":{"costPrice":3}}]},
    {"id":"old","productId":"bread","name":"Old mix","outputQty":10,"active":false,"items":[]},
    {"id":"sponge","productId":"cake","name":"Sponge","outputQty":4,"items":[]}])";

// The parsed value is a temporary that lives until the end of the full expression, so the object
// reference stays valid while fromJson reads it. Text that is not a JSON object throws.
ProductionRun runOf(const char *text)
{
    return ProductionRun::fromJson(json::parse(std::string_view(text)).as_object());
}

QList<Recipe> recipes()
{
    QList<Recipe> out;
    const json::bj::value list = json::parse(std::string_view(kRecipes)); // kept: the loop reads into it
    for (const auto &r : list.as_array())
        out << Recipe::fromJson(r.as_object());
    return out;
}

// The parsed list has a name for the same reason as in recipes(): a range-for over a member of a
// temporary would read freed memory.
catalog::ProductList products()
{
    QList<Product> out;
    const json::bj::value list = json::parse(std::string_view(kProducts));
    for (const auto &p : list.as_array())
        out << Product::fromJson(p.as_object());
    return catalog::ProductList::of(out);
}

// Takes the focus and deletes with a key event, so an empty text still counts as the user clearing
// the field. Two tests use it that way, for the labour cost and for the product picker.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Opens the picker's rows from the keyboard (Down, until its products are
// ready), types into it and takes its only match with Enter.
void pick(SearchPickerField *picker, const QString &typed)
{
    picker->lineEdit()->setFocus();
    // Tries for up to 100 x 50 ms, about 5 seconds. If the list never opens, the row count below
    // stays 0 and reports the failure.
    for (int i = 0; i < 100 && !(picker->rowList() && picker->rowList()->isVisible()); ++i) {
        QTest::keyClick(picker->lineEdit(), Qt::Key_Down);
        QTest::qWait(50);
    }
    QTest::keyClicks(picker->lineEdit(), typed);
    // Enter must not be pressed before the list has narrowed to one row, or it could take another
    // product. A failure here returns from this helper only; the caller runs on with the test
    // already marked as failed.
    QTRY_COMPARE(picker->rowList() ? picker->rowList()->rows().size() : 0, 1);
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
}

// The field that holds the focus (a picker's text counts as its field), or the focused widget.
QString focusName()
{
    // Walks up from the focused widget and takes the nearest FormField. A button outside such a
    // field gives its own name, which is how the run sheet's order is written; no focus gives an
    // empty string.
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (qobject_cast<ui::FormField *>(w))
            return w->objectName();
    return focus ? focus->objectName() : QString();
}

// Where the focus goes on each of `presses` Tabs.
QStringList tabOrder(int presses)
{
    // The widget focused at the start is not in the result, so callers compare it with their
    // expected order less its first entry. Something must hold the focus on entry, and the focus
    // is looked up again for each press because Tab moves it.
    QStringList out;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        out << focusName();
    }
    return out;
}

// Adds to the signed-in admin rig a GHS currency, a fixed clock and lookups in the open sheet.
// Replies for a test's own paths have to be set before the screen or sheet that asks for them
// opens.
struct ProductionRig : SignedInRig
{
    ProductionRig() : SignedInRig(QStringLiteral("ADMIN"))
    {
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
        // Makes 5 March 2027 "today" for the band tests, so runs dated that day count and those of
        // 4 March do not, whatever day the tests are run.
        clock.fixed = QDateTime(QDate(2027, 3, 5), QTime(15, 0));
    }
    // Looked up afresh on each call, so it follows the test from one sheet to the next. It is null
    // when no sheet is open on the top page.
    BottomSheet *sheet() const { return BottomSheet::current(navigator.top()); }
    // Ends the run when the widget is missing, so callers can use the result without a null check.
    // T needs its own Q_OBJECT for the class name in the message to be right.
    template <typename T> T *inSheet(const char *name) const
    {
        BottomSheet *s = sheet();
        T *found = s ? s->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!found)
            qFatal("no %s named \"%s\" in the open sheet", T::staticMetaObject.className(), name);
        return found;
    }
    // A missing label and a hidden one both give an empty string, which is why the data rows write
    // "" for "not shown". A sheet must be open.
    QString labelIn(const char *name) const
    {
        auto *l = sheet()->findChild<QLabel *>(QLatin1String(name));
        return l && l->isVisibleTo(sheet()) ? l->text() : QString();
    }
    // Uses isVisibleTo the page, not isVisible, so the answer depends on the labels and their
    // parents within the page and not on the window being shown.
    QStringList visibleTexts(const char *name) const
    {
        QStringList out;
        for (QLabel *l : navigator.top()->findChildren<QLabel *>(QLatin1String(name)))
            if (l->isVisibleTo(navigator.top()))
                out << l->text();
        return out;
    }
    // The body of the latest matching request, or an empty object when none was sent, so a
    // comparison fails with a readable difference instead of reading past the end.
    boost::json::object lastBody(const char *method, const char *path) const
    {
        const auto sent = server.requestsTo(method, path);
        return sent.empty() ? boost::json::object() : sent.back().json().as_object();
    }
};

} // namespace

// The tests that need a rig each build their own, so they share no state. Those about a single
// sheet push a bare page and open the sheet on it directly, without going through
// ProductionScreen.
class TestManufacturingScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The waste rate is wasted / (good + wasted): 2 / (98 + 2) gives 2.0%.
    void subtitles_data()
    {
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("completed with waste")
            << QByteArray(
                   R"({"id":"a","status":"COMPLETED","date":"2027-03-05T10:00:00","goodQty":98,"wasteQty":2})")
            << "5 Mar - 98 good, 2 wasted (2.0%)";
        // Whole quantities print without decimals and others with two, so 12.5 reads 12.50. With
        // nothing wasted the waste part is left out, and a date without a time is read too.
        QTest::newRow("part units")
            << QByteArray(R"({"id":"a","status":"COMPLETED","date":"2027-03-05","goodQty":12.5})")
            << "5 Mar - 12.50 good";
        // The 12 good units are not shown: the line gives the good figure for the completed rows
        // and the word "draft" for the others here.
        QTest::newRow("cancelled reads as draft")
            << QByteArray(R"({"id":"a","status":"CANCELLED","date":"2027-03-05","goodQty":12})")
            << "5 Mar - draft";
        // A missing good figure counts as 0, so 3 / (0 + 3) gives 100.0%. An unreadable date is
        // replaced by words and does not drop the rest of the line.
        QTest::newRow("no readable date")
            << QByteArray(R"({"id":"a","status":"DRAFT","date":"soon","wasteQty":3})")
            << "date unknown - draft, 3 wasted (100.0%)";
    }
    // subtitleFor is called on the class, so no screen, server or sign-in is needed.
    void subtitles()
    {
        QFETCH(QByteArray, run);
        QFETCH(QString, subtitle);
        QCOMPARE(ProductionScreen::subtitleFor(runOf(run.constData())), subtitle);
    }

    // Closing the screen while its sheet is open ends the wait for the sheet
    // (asan reports a wait left suspended as a leak).
    void closedWithItsSheetOpen()
    {
        ProductionRig rig;
        rig.cacheProducts(QString::fromLatin1(kProducts));
        rig.server.reply("GET", "/manufacturing/runs", Reply::json("[]"));
        rig.server.reply("GET", "/manufacturing/recipes", Reply::json("[]"));
        rig.open<ProductionScreen>();
        // The button has to be enabled before the click, or the click would be lost and no sheet
        // would open.
        QTRY_VERIFY(rig.child<QPushButton>("newRun")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("newRun"), Qt::LeftButton);
        QTRY_VERIFY(rig.navigator.findChild<NewRunSheet *>());
        rig.closeTop();
        QTRY_VERIFY(!rig.navigator.findChild<NewRunSheet *>());
        // The one request is from opening the screen; the wait that ended with the screen is not
        // expected to fetch the runs again.
        QTRY_COMPARE(rig.server.countOf("GET", "/manufacturing/runs"), 1);
    }

    void bandAndPanels_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QString>("recipes");
        QTest::addColumn<bool>("withProducts");
        QTest::addColumn<QString>("rate"); // "": no band
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("panel"); // the empty panel's action, "-" when none, "" when rows show
        const QString none = QStringLiteral("[]");
        // The first two rows enclose the limit: 5 / 100 = 5.0% is not yet red, 6 / 100 = 6.0% is.
        QTest::newRow("95 and 5: not red")
            << R"([{"id":"a","runNo":"PR-1","status":"COMPLETED","date":"2027-03-05T09:00:00","goodQty":95,"wasteQty":5}])"
            << none << true << "5.0%" << false << "";
        // The second run is from the day before and must stay out of the band. Counted in, it
        // would give 96 wasted of 191, or 50.3%, instead of 6.0%.
        QTest::newRow("94 and 6: red")
            << R"([{"id":"a","runNo":"PR-1","status":"COMPLETED","date":"2027-03-05T09:00:00","goodQty":94,"wasteQty":6},
                  {"id":"b","runNo":"PR-2","status":"COMPLETED","date":"2027-03-04T09:00:00","goodQty":1,"wasteQty":90}])"
            << none << true << "6.0%" << true << "";
        // The run has no status and is treated as a draft, so its 95 and 5 do not bring up the
        // band although it is dated today.
        QTest::newRow("a draft today: no band")
            << R"([{"id":"a","runNo":"PR-1","date":"2027-03-05T09:00:00","goodQty":95,"wasteQty":5}])" << none
            << true << "" << false << "";
        QTest::newRow("nothing, no recipe") << none << none << true << "" << false << "Set up a recipe";
        // There are no products here, so New run stays disabled as well. The retired recipe still
        // counts as a recipe, and the panel therefore offers no action.
        QTest::newRow("nothing, a retired recipe")
            << none << R"([{"id":"old","productId":"bread","name":"Old","active":false}])" << false << ""
            << false << "-";
    }
    void bandAndPanels()
    {
        QFETCH(QString, runs);
        QFETCH(QString, recipes);
        QFETCH(bool, withProducts);
        QFETCH(QString, rate);
        QFETCH(bool, red);
        QFETCH(QString, panel);
        ProductionRig rig;
        if (withProducts)
            rig.cacheProducts(QString::fromLatin1(kProducts));
        rig.server.reply("GET", "/manufacturing/runs", Reply::json(runs.toStdString()));
        rig.server.reply("GET", "/manufacturing/recipes", Reply::json(recipes.toStdString()));
        auto *screen = rig.open<ProductionScreen>();
        // Only shows that the request went out. The wait on runs() further down is what makes sure
        // that the answer has been read before the band and the panel are checked.
        QTRY_COMPARE(rig.server.countOf("GET", "/manufacturing/runs"), 1);
        QTRY_COMPARE(rig.child<QPushButton>("newRun")->isEnabled(), withProducts);
        QTRY_COMPARE(screen->runs().size(), int(json::parse(runs).as_array().size()));
        // The band is found even while hidden, so the check is on its visibility within the
        // screen.
        auto *band = rig.child<QWidget>("todayBand");
        QTRY_COMPARE(band->isVisibleTo(screen), !rate.isEmpty());
        if (!rate.isEmpty()) {
            auto *card = rig.child<ui::StatCard>("wasteRateToday");
            QCOMPARE(card->figure(), rate);
            QCOMPARE(card->tone() == ui::Tone::error, red);
            // Here runs is the JSON text, so the number in the picture's name is its length in
            // characters and not a count of runs. The two rows with a band differ in length and so
            // get separate pictures.
            test::shootScreen(rig.navigator.window(), QStringLiteral("production-%1").arg(runs.size()));
        }
        if (!panel.isEmpty()) {
            QTRY_COMPARE(rig.visibleTexts("emptyStateTitle"),
                         QStringList{QStringLiteral("Nothing produced yet")});
            // An action that was never made and one that is hidden both count as not offered,
            // hence the lookup that may return null.
            auto *action = rig.maybeChild<QPushButton>("emptyStateAction");
            const bool offered = action && action->isVisibleTo(screen);
            QCOMPARE(offered, panel != u"-");
            if (offered)
                QCOMPARE(action->text(), panel);
        }
    }

    void runSheetPerStatus_data()
    {
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<QString>("wasteNote");
        QTest::addColumn<QString>("batch");
        QTest::newRow("draft") << QByteArray(R"({"id":"d","runNo":"PR-1","status":"DRAFT","goodQty":10})")
                               << true << true << ""
                               << ""
                               << "";
        // The costs add up to 900 + 80 + 20 = 1000. Over the 95 good units that is 10.53 each,
        // over all 100 it would be 10.00, and the note gives the difference of 0.53.
        QTest::newRow("completed with waste")
            << QByteArray(R"({"id":"c","runNo":"PR-2","status":"COMPLETED","goodQty":95,"wasteQty":5,
                 "materialCost":900,"labourCost":80,"overheadCost":20,"unitCost":10.53,"batchNo":"B-9"})")
            << false << true << "GHS 10.53"
            << "A clean run would have been GHS 10.00 each - the 5 wasted add GHS 0.53 to every unit that "
               "survived."
            << "Batch B-9";
        // The unit cost is shown from the run's own figure even though it carries no cost parts.
        // Without waste there is no note.
        QTest::newRow("completed clean")
            << QByteArray(R"({"id":"c","runNo":"PR-3","status":"COMPLETED","goodQty":10,"unitCost":4})")
            << false << true << "GHS 4.00"
            << ""
            << "";
        QTest::newRow("cancelled") << QByteArray(R"({"id":"x","runNo":"PR-4","status":"CANCELLED"})") << false
                                   << false << ""
                                   << ""
                                   << "";
        // A status the app does not know can still be cancelled but not completed, unlike
        // CANCELLED, which offers neither.
        QTest::newRow("unknown status")
            << QByteArray(R"({"id":"u","runNo":"PR-5","status":"PAUSED"})") << false << true << ""
            << ""
            << "";
    }
    void runSheetPerStatus()
    {
        QFETCH(QByteArray, run);
        QFETCH(bool, complete);
        QFETCH(bool, cancel);
        QFETCH(QString, unitCost);
        QFETCH(QString, wasteNote);
        QFETCH(QString, batch);
        ProductionRig rig;
        auto *page = new QWidget;
        rig.navigator.push(page);
        auto *sheet = new RunSheet(page, rig.client, runOf(run.constData()), QStringLiteral("GHS"), {}, {});
        sheet->open();
        // Tests that the buttons exist, not that they are visible: a sheet that built a button and
        // merely hid it would fail here.
        QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("completeRun")) != nullptr, complete);
        QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("cancelRun")) != nullptr, cancel);
        QCOMPARE(rig.labelIn("unitCost"), unitCost);
        QCOMPARE(rig.labelIn("wasteNote"), wasteNote);
        QCOMPARE(rig.labelIn("runBatch"), batch);
    }

    // The cost total comes from the run's three cost figures, 10 + 1.5 + 0.25 = 11.75, and not
    // from the input lines, which add up to 10.50.
    void runSheetInputsAndCosts()
    {
        ProductionRig rig;
        auto *page = new QWidget;
        rig.navigator.push(page);
        auto *sheet = new RunSheet(page, rig.client, runOf(R"({"id":"c","runNo":"PR-2","status":"COMPLETED",
            "goodQty":0,"wasteQty":0,"materialCost":10,"labourCost":1.5,"overheadCost":0.25,
            "inputs":[{"product":{"name":"Flour","unit":"kg"},"quantity":2.5,"unitCost":4},
                      {"product":{"name":"Salt"},"quantity":1,"unitCost":0.5}]})"),
                                   QStringLiteral("GHS"), {}, {});
        sheet->open();
        // The labels are gathered in child order and compared as lists, so the sheet must create
        // its lines in the order of the run's inputs.
        QStringList names, prices, amounts;
        for (QLabel *l : sheet->findChildren<QLabel *>(QStringLiteral("inputName")))
            names << l->text();
        for (QLabel *l : sheet->findChildren<QLabel *>(QStringLiteral("inputPrice")))
            prices << l->text();
        for (QLabel *l : sheet->findChildren<QLabel *>(QStringLiteral("inputAmount")))
            amounts << l->text();
        // The unit is added in brackets only when the product has one.
        QCOMPARE(names, (QStringList{"Flour (kg)", "Salt"}));
        QCOMPARE(prices, (QStringList{"2.50 x GHS 4.00", "1 x GHS 0.50"}));
        QCOMPARE(amounts, (QStringList{"GHS 10.00", "GHS 0.50"}));
        // Nothing good and nothing wasted must read 0.0%, where a plain division would be 0 by 0.
        QCOMPARE(sheet->findChild<ui::StatCard *>(QStringLiteral("runWasteRate"))->figure(),
                 QStringLiteral("0.0%"));
        QCOMPARE(rig.labelIn("costTotal"), QStringLiteral("GHS 11.75"));
    }

    void runSheetActs_data()
    {
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("complete a draft")
            << QByteArray(R"({"id":"d1","runNo":"PR-1","status":"DRAFT","goodQty":5})") << "completeRun"
            << "/manufacturing/runs/d1/complete"
            << "PR-1 completed - stock moved.";
        // Only cancelling a completed run speaks of returned materials. The draft below took
        // nothing off the shelf, so its message leaves that out.
        QTest::newRow("cancel a completed run")
            << QByteArray(R"({"id":"c1","runNo":"PR-2","status":"COMPLETED","goodQty":5})") << "cancelRun"
            << "/manufacturing/runs/c1/cancel"
            << "PR-2 cancelled - materials returned.";
        QTest::newRow("cancel a draft")
            << QByteArray(R"({"id":"d2","runNo":"PR-3","status":"DRAFT"})") << "cancelRun"
            << "/manufacturing/runs/d2/cancel"
            << "PR-3 cancelled.";
    }
    // Presses the same button twice, first against a 409 and then against a success. The refusal
    // must leave the sheet usable, and both requests must carry the same clientUuid, so a repeat
    // can be told from a new action.
    void runSheetActs()
    {
        QFETCH(QByteArray, run);
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QString, message);
        ProductionRig rig;
        rig.server.reply("POST", path.toStdString(),
                         Reply::json(R"({"error":"Only 3 of the 5 White bread are still on hand."})", 409));
        auto *page = new QWidget;
        rig.navigator.push(page);
        ActionKey key;
        auto *sheet = new RunSheet(page, rig.client, runOf(run.constData()), QStringLiteral("GHS"), key, key);
        // Becomes null when the sheet is deleted, so the later checks can accept a closed sheet
        // whether it is only hidden or already gone.
        QPointer<RunSheet> open(sheet);
        sheet->open();
        auto *pressed = sheet->findChild<QPushButton *>(button);
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Only 3 of the 5 White bread are still on hand."));
        QVERIFY(open && open->isVisible()); // refused: the sheet stays, the button works again
        QTRY_VERIFY(pressed->isEnabled());
        // Takes the place of the 409 for the same path, so only the second press succeeds.
        rig.server.reply("POST", path.toStdString(), Reply::json("{}"));
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(rig.snack(), message);
        const auto sent = rig.server.requestsTo("POST", path.toStdString());
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0].json().at("clientUuid"), sent[1].json().at("clientUuid")); // one action, tried twice
    }

    // Goes through one sheet from an empty save to a good one. The sheet stays open through the
    // failed saves, so each step builds on what was entered before it.
    void newRunSheet()
    {
        ProductionRig rig;
        rig.server.reply("POST", "/manufacturing/runs", Reply::json(R"({"id":"n1"})", 201));
        auto *page = new QWidget;
        rig.navigator.push(page);
        auto *sheet = new NewRunSheet(page, rig.client, products(), recipes());
        QPointer<NewRunSheet> open(sheet);
        sheet->open();
        auto *save = rig.inSheet<QPushButton>("saveRun");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(rig.labelIn("error"), QStringLiteral("Choose what is being made."));

        pick(rig.inSheet<SearchPickerField>("runProduct"), QStringLiteral("White"));
        QTRY_COMPARE(sheet->offered().size(), 1); // the retired mix is not offered
        auto *recipe = rig.inSheet<QComboBox>("runRecipe");
        QVERIFY(recipe->isVisibleTo(sheet));
        // Nothing is chosen beforehand even when a single recipe is offered; the user has to pick
        // it.
        QCOMPARE(recipe->currentIndex(), -1);
        recipe->setCurrentIndex(0);
        // With no planned figure the estimate uses the good quantity: 13 / 10 x 5 = 6.50.
        typeInto(rig.inSheet<QLineEdit>("runGood"), QStringLiteral("5"));
        QTRY_COMPARE(rig.labelIn("estimateText"),
                     QStringLiteral("Materials for this quantity come to about 6.50. "
                                    "They are taken off the shelf when the run is "
                                    "completed, not now."));
        // The planned quantity now takes over from the 5 good units: 13 / 10 x 20 = 26.
        typeInto(rig.inSheet<QLineEdit>("runPlanned"), QStringLiteral("20"));
        QTRY_COMPARE(sheet->estimate(), 26.0);
        // A figure that does not read stops the save on its field; nothing is sent as 0.
        typeInto(rig.inSheet<QLineEdit>("runWasted"), QStringLiteral("abc"));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(rig.inSheet<ui::FormField>("runWastedField")->error().has_value());
        // Covers both presses so far, the one without a product and the one with the unreadable
        // figure.
        QCOMPARE(rig.server.countOf("POST", "/manufacturing/runs"), 0);
        typeInto(rig.inSheet<QLineEdit>("runWasted"), QStringLiteral("1"));
        typeInto(rig.inSheet<QLineEdit>("runLabour"), QString()); // blank stays 0
        typeInto(rig.inSheet<QLineEdit>("runBatch"), QStringLiteral("  B-7 "));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!open || !open->isVisible());
        // Compares the body as text, so the order of the keys and the form of the numbers count
        // too. The blank labour cost goes out as 0.0 and the batch number without its outer
        // blanks.
        QCOMPARE(json::toJsonText(rig.lastBody("POST", "/manufacturing/runs")),
                 QStringLiteral(R"({"productId":"bread","recipeId":"mix","plannedQty":20.0,"goodQty":5.0,)"
                                R"("wasteQty":1.0,"labourCost":0.0,"overheadCost":0.0,"batchNo":"B-7"})"));
    }

    // Flour has no recipe, so after the change none is offered, the box is hidden and the draft
    // must hold no recipe id. A leftover "mix" would send the bread's recipe with another product.
    void anotherProductClearsTheRecipe()
    {
        ProductionRig rig;
        auto *page = new QWidget;
        rig.navigator.push(page);
        auto *sheet = new NewRunSheet(page, rig.client, products(), recipes());
        sheet->open();
        auto *picker = rig.inSheet<SearchPickerField>("runProduct");
        pick(picker, QStringLiteral("White"));
        QTRY_COMPARE(sheet->offered().size(), 1);
        rig.inSheet<QComboBox>("runRecipe")->setCurrentIndex(0);
        typeInto(picker->lineEdit(), QString());
        pick(picker, QStringLiteral("Flour"));
        QTRY_VERIFY(sheet->offered().isEmpty());
        QVERIFY(!rig.inSheet<QComboBox>("runRecipe")->isVisibleTo(sheet));
        QVERIFY(!sheet->draft()->recipeId);
    }

    // Each sheet from the keyboard: it opens with the focus inside, Tab walks
    // it in reading order, Enter saves from a field or presses the focused
    // button, and Escape closes it (after a picker's open list) without a
    // word to the service.
    void sheetsFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("order"); // the first focus, then each Tab
        QTest::addColumn<QString>("path");      // what Enter sends
        // The last Tab leaves the focus on cancelRun, so Enter presses that button and the request
        // goes to the cancel path, not the complete one.
        QTest::newRow("run sheet") << "run" << QStringList{"completeRun", "cancelRun"}
                                   << "/manufacturing/runs/d1/cancel";
        // The recipe field can take its place in the order only once a product with a recipe is
        // chosen, so the test picks "White" before walking the fields.
        QTest::newRow("new run") << "newRun"
                                 << QStringList{"runProductField",  "runRecipeField", "runPlannedField",
                                                "runGoodField",     "runWastedField", "runLabourField",
                                                "runOverheadField", "runBatchField"}
                                 << "/manufacturing/runs";
        QTest::newRow("recipe") << "recipe"
                                << QStringList{"recipeProductField", "recipeNameField", "recipeYieldField",
                                               "recipeMaterialField", "recipeQtyField"}
                                << "/manufacturing/recipes";
    }
    void sheetsFromTheKeyboard()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, order);
        QFETCH(QString, path);
        ProductionRig rig;
        rig.server.reply("POST", path.toStdString(), Reply::json(R"({"id":"x1"})", 201));
        auto *page = new QWidget;
        rig.navigator.push(page);
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the whole test reads the focus from it.
        rig.navigator.window()->activateWindow();
        // Makes a new sheet on each call, because the test needs two: one to be closed with Escape
        // and one to be filled in and saved.
        const auto make = [&]() -> BottomSheet * {
            if (sheet == u"run")
                return new RunSheet(page, rig.client,
                                    runOf(R"({"id":"d1","runNo":"PR-1","status":"DRAFT","goodQty":5})"),
                                    QStringLiteral("GHS"), {}, {});
            if (sheet == u"newRun")
                return new NewRunSheet(page, rig.client, products(), recipes());
            return new RecipeSheet(page, rig.client, std::nullopt, products());
        };

        QPointer<BottomSheet> untouched(make());
        untouched->open();
        QTRY_VERIFY(QApplication::focusWidget() && untouched->isAncestorOf(QApplication::focusWidget()));
        // The run sheet has no picker, so there a single Escape closes it.
        if (sheet != u"run") {
            // A picker's open list takes the first Escape.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("W"));
            auto *picker = untouched->findChild<SearchPickerField *>();
            // Asks the picker each time instead of keeping the pointer, as the list may not exist
            // until something is typed.
            const auto list = [picker] { return picker->rowList(); };
            QTRY_VERIFY(list() && list()->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!list()->isVisible());
            QVERIFY(untouched->isVisible());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!untouched || !untouched->isVisible());

        QPointer<BottomSheet> open(make());
        open->open();
        QTRY_VERIFY(QApplication::focusWidget() && open->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(focusName(), order.first());
        // Typed into the focused picker, its only match taken with Enter.
        const auto pickTyped = [](const QString &typed) {
            auto *picker = qobject_cast<SearchPickerField *>(QApplication::focusWidget()->parentWidget());
            QVERIFY(picker);
            pick(picker, typed);
        };
        // Moves on before typing, so each call fills the field after the current one. The recipe
        // sheet is thereby filled in its Tab order, without naming the fields.
        const auto tabAndType = [](const QString &typed) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), typed);
        };
        if (sheet == u"newRun") {
            pickTyped(QStringLiteral("White"));
            QTRY_VERIFY(rig.inSheet<QComboBox>("runRecipe")->isVisibleTo(open));
        } else if (sheet == u"recipe") {
            pickTyped(QStringLiteral("White"));
            tabAndType(QStringLiteral("Morning mix"));
            tabAndType(QStringLiteral("10"));
            // Tabs without typing, because the next field is the material picker and pickTyped
            // expects to find the focus there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            pickTyped(QStringLiteral("Flour"));
            tabAndType(QStringLiteral("5"));
        }
        // Filling in has moved the focus, so it goes back to the first field before the Tab order
        // is walked. The run sheet needed no input and still has its first button focused.
        if (sheet != u"run")
            rig.inSheet<SearchPickerField>(sheet == u"newRun" ? "runProduct" : "recipeProduct")
                ->lineEdit()
                ->setFocus();
        QCOMPARE(focusName(), order.first());
        QCOMPARE(tabOrder(int(order.size()) - 1), order.mid(1));

        // Also shows that the Enter presses which took a picker's match did not save the sheet.
        QCOMPARE(rig.server.countOf("POST", path.toStdString()), 0); // Escape sent nothing
        // Pressed where the walk ended: in the last field of the two forms, or on the run sheet's
        // cancel button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(rig.server.countOf("POST", path.toStdString()), 1);
        QTRY_VERIFY(!open || !open->isVisible());
    }

    void recipeSheetStartingLines()
    {
        ProductionRig rig;
        auto *page = new QWidget;
        rig.navigator.push(page);
        // Without a recipe to edit the sheet starts as a new one, with a single empty line that
        // cannot be removed.
        auto *fresh = new RecipeSheet(page, rig.client, std::nullopt, products());
        fresh->open();
        QCOMPARE(rig.labelIn("title"), QStringLiteral("New recipe"));
        QCOMPARE(fresh->lines().size(), 1);
        QVERIFY(!fresh->lines()[0]->removeButton()->isEnabled());
        // Closed before the next sheet opens, as the label and field lookups go to the page's
        // current sheet.
        fresh->reject();

        const Recipe edited = Recipe::fromJson(
            json::parse(std::string_view(
                            R"({"id":"r1","productId":"bread","name":"White mix","outputQty":10,
                "items":[{"productId":"flour","quantity":5},{"productId":"gone","quantity":2.5},
                         {"productId":"sugar","quantity":1}]})"))
                .as_object());
        auto *sheet = new RecipeSheet(page, rig.client, edited, products());
        sheet->open();
        QTRY_COMPARE(rig.labelIn("title"), QStringLiteral("Edit recipe"));
        QCOMPARE(rig.inSheet<QLineEdit>("recipeYield")->text(), QStringLiteral("10.0"));
        QCOMPARE(sheet->lines().size(), 3);
        // The product list has no "gone", so the line shows the id in place of a name.
        QTRY_COMPARE(sheet->lines()[1]->picker()->lineEdit()->text(),
                     QStringLiteral("Unknown product (gone)"));
        QCOMPARE(sheet->lines()[1]->quantityText(), QStringLiteral("2.5"));
        // The material the catalogue no longer holds goes back as it was.
        QCOMPARE(sheet->draft().items.size(), 3);
        QCOMPARE(sheet->draft().items[1].productId, QStringLiteral("gone"));
        // Lines go until one is left, whose close button then does nothing.
        QTest::mouseClick(sheet->lines()[2]->removeButton(), Qt::LeftButton);
        // Removed from the end backwards, with lines() read again each time, so the index used is
        // still right after the line before it has gone.
        QTest::mouseClick(sheet->lines()[1]->removeButton(), Qt::LeftButton);
        QCOMPARE(sheet->lines().size(), 1);
        QVERIFY(!sheet->lines()[0]->removeButton()->isEnabled());
    }

    void recipeLineRules_data()
    {
        QTest::addColumn<QStringList>("lines"); // "material=quantity", material "" for none
        QTest::addColumn<QString>("error");     // "" when it sends
        QTest::addColumn<int>("sent");
        // A line with neither material nor quantity is skipped, while one with only half of the
        // two is an error, as the next two rows show.
        QTest::newRow("an empty line is left out") << QStringList{"flour=5", "="} << "" << 1;
        QTest::newRow("no material") << QStringList{"flour=5", "=3"}
                                     << "Check the material lines marked in red." << 0;
        QTest::newRow("blank quantity")
            << QStringList{"flour=5", "sugar="} << "Check the material lines marked in red." << 0;
        QTest::newRow("quantity below 0")
            << QStringList{"sugar=-1"} << "Check the material lines marked in red." << 0;
        QTest::newRow("quantity not a number")
            << QStringList{"sugar=lots"} << "Check the material lines marked in red." << 0;
        // With every line left out as empty the message is a different one, since there is no line
        // to mark in red.
        QTest::newRow("nothing at all") << QStringList{"="} << "Add at least one material." << 0;
        // The two lines are sent as they stand and not merged into one of 6.5.
        QTest::newRow("the same material twice") << QStringList{"flour=5", "flour=1.5"} << "" << 2;
    }
    // Sets the lines up in two passes: those with a material come from a recipe passed to the
    // sheet, and those without are typed in afterwards. Then it asks for the draft without
    // pressing save.
    void recipeLineRules()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        QFETCH(int, sent);
        ProductionRig rig;
        auto *page = new QWidget;
        rig.navigator.push(page);
        QString json =
            QStringLiteral(R"({"id":"r1","productId":"bread","name":"Mix","outputQty":10,"items":[)");
        QStringList items;
        for (const QString &l : lines) {
            // Splitting "=" gives two empty parts, so parts[1] exists for each row's entries, even
            // those with no quantity.
            const QStringList parts = l.split(u'=');
            // The quantity of 1 is only a filler; the first typing loop replaces it with the row's
            // own, which may be blank or not a number.
            if (!parts[0].isEmpty())
                items << QStringLiteral(R"({"productId":"%1","quantity":1})").arg(parts[0]);
        }
        json += items.join(u',') + QStringLiteral("]}");
        // The local string json does not get in the way of json::parse, because a name before ::
        // is looked up only among namespaces, types and templates.
        auto *sheet =
            new RecipeSheet(page, rig.client, Recipe::fromJson(json::parse(json).as_object()), products());
        sheet->open();
        // Lines of the recipe first, then empty ones for those without a material.
        int next = 0;
        QList<manufacturing::RecipeLine *> shown = sheet->lines();
        for (const QString &l : lines) {
            const QStringList parts = l.split(u'=');
            if (parts[0].isEmpty())
                continue;
            // Counts through the lines as it fills them; next carries on into the second loop,
            // which so begins after the last line that has a material.
            typeInto(shown[next++]->findChild<QLineEdit *>(QStringLiteral("recipeQty")), parts[1]);
        }
        for (const QString &l : lines) {
            const QStringList parts = l.split(u'=');
            if (!parts[0].isEmpty())
                continue;
            // Adds a line only when all those present are used, so an empty line the sheet opened
            // with is taken first.
            if (next >= sheet->lines().size())
                rig.inSheet<QPushButton>("addMaterial")->click();
            // Read again from the sheet because the list taken earlier does not hold a line that
            // was just added.
            typeInto(sheet->lines()[next++]->findChild<QLineEdit *>(QStringLiteral("recipeQty")), parts[1]);
        }
        // draft() either returns the lines or throws a UserError, and both outcomes are checked.
        // If an error was expected and none came, the QVERIFY2 fails with the expected text; an
        // unexpected one is compared with "" and fails too.
        try {
            const RecipeDraft d = sheet->draft();
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(d.items.size(), sent);
        } catch (const UserError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }
};

// Supplies a main() with a QApplication, which the widgets and the focus checks need.
QTEST_MAIN(TestManufacturingScreens)
#include "tst_manufacturing_screens.moc"
