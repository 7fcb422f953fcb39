// The customer book driven as a user would: rows and their texts, the search
// as the user types, failed loads with "Retry", the empty book, the form
// opened from it (a save reloads, going back does not), the module and the
// new-customer route, and the page closed while its request hangs.
#include "customers_rig.h"

#include "features/customers/customer_form_screen.h"
#include "features/customers/customers_routes.h"
#include "features/customers/customers_screen.h"

#include "shared/navigation/module.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/customer_route_types.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/search_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::customers;
using namespace tandivo::test;
using State = ui::RecordListView::State;

namespace {

// Expected rows are single strings, with the table's cells separated by " | ". The middle cell
// puts a bullet between the contacts and a middle dot, with two spaces on each side, before the
// place.
const QString kKwame =
    QStringLiteral("Kwame Mensah | 0241112222 \u2022 kwame@example.com  \u00b7  Tema, Greater "
                   "Accra | Credit: GHS 1500.00");
// No credit text here, so the last cell is empty and the string still ends with its separator.
const QString kMakola = QStringLiteral("Makola Traders Ltd | 0302223344  \u00b7  Accra | ");
// Without contact or place, the middle cell holds the fixed text instead of staying blank.
const QString kYaw = QStringLiteral("Yaw Boateng | No contact on file | ");

// Looked up by object name at each call, so a test keeps no pointer to the list between its steps.
ui::RecordListView *listOf(const CustomersRig &rig)
{
    return rig.child<ui::RecordListView>("customerList");
}

// Reads the table at the moment of the call, so after a search it gives the filtered rows, in the
// form of the constants above.
QStringList rowsOf(const CustomersRig &rig)
{
    return tableRows(rig.child<QTableView>("customerListTable"));
}

// Opens the book and waits for its load to end.
void openBook(CustomersRig &rig)
{
    // Waits for any state other than loading, so tests of failed and empty books can use it too.
    // On a timeout the macro leaves this helper and not the calling test, which is why callers
    // still compare state or rows themselves.
    rig.open<CustomersScreen>();
    QTRY_VERIFY(listOf(rig)->state() != State::loading);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Every test builds its own rig, so scripted replies and request counts do
// not carry over, not even between two data rows.
class TestCustomersScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheBookInTheServicesOrder()
    {
        CustomersRig rig;
        openBook(rig);
        QCOMPARE(listOf(rig)->state(), State::records);
        QCOMPARE(rowsOf(rig), (QStringList{kKwame, kMakola, kYaw}));
        QVERIFY(rig.child<QLineEdit>("customerSearch")->isVisible());
        QCOMPARE(rig.child<QLineEdit>("customerSearch")->placeholderText(),
                 "Search name, phone, email or town");
        QVERIFY(rig.child<QPushButton>("addCustomer")->isVisible());
        // The customers first, then the tiers.
        const auto sent = rig.server.requests();
        // The size is compared first because a mismatch ends the test here, before the two entries
        // are indexed.
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0].path, "/customers");
        QCOMPARE(sent[1].path, "/pricing-categories");
    }

    // Each row is a text to type and the customers that must remain, in book order.
    void searchAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        // Blank input counts as no search: three spaces leave all three rows.
        QTest::newRow("spaces only show everyone") << "   " << QStringList{kKwame, kMakola, kYaw};
        QTest::newRow("name, any case") << "BOATENG" << QStringList{kYaw};
        QTest::newRow("phone") << "0302" << QStringList{kMakola};
        QTest::newRow("whatsapp") << "02411" << QStringList{kKwame};
        QTest::newRow("e-mail") << "example.com" << QStringList{kKwame};
        // Matches Kwame through the region "Greater Accra" and Makola through the town, and
        // ignores case.
        QTest::newRow("town") << "accra" << QStringList{kKwame, kMakola};
        // The row shows "Tema, Greater Accra" with a comma, yet the words typed with a space alone
        // must match. The search therefore cannot simply look in the displayed cell.
        QTest::newRow("across city and region") << "tema greater" << QStringList{kKwame};
        QTest::newRow("no match") << "kofi" << QStringList{};
    }
    void searchAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        CustomersRig rig;
        openBook(rig);
        auto *search = rig.child<QLineEdit>("customerSearch");
        // Keys go in one at a time, and the rows are compared straight after without waiting, so
        // the filter has to work within the key event and not after a delay.
        QTest::keyClicks(search, typed);
        QCOMPARE(rowsOf(rig), rows);
        QCOMPARE(listOf(rig)->state(), rows.isEmpty() ? State::noMatches : State::records);
        // The field must stay when nothing matches, or the user could not correct the text. A
        // failed load and an empty book do hide it.
        QVERIFY(search->isVisible());
        if (rows.isEmpty()) {
            const QWidget *none = rig.child("noMatches");
            QVERIFY(none->isVisible());
            const QStringList texts = [&] {
                QStringList out;
                for (const QLabel *l : none->findChildren<QLabel *>())
                    out << l->text();
                return out;
            }();
            QVERIFY(texts.contains("No matches"));
            QVERIFY(texts.contains("Nothing matches that search. Try part of a name or phone number."));
        }
        // Clearing must bring back the full book, also from the "No matches" state.
        search->clear();
        QCOMPARE(rowsOf(rig).size(), 3);
        QCOMPARE(listOf(rig)->state(), State::records);
    }

    // A book far beyond the ordinary answer cap still shows: it is read as it arrives.
    void aBookBeyondTheOrdinaryCapShows()
    {
        CustomersRig rig;
        // The cap is 16,384 bytes. The shortest record, {"id":"c0","name":"Customer
        // 0","phone":"024 000 0"}, takes 51 bytes, so 500 records come to more than 25,000.
        rig.client.setMaxAnswerBytes(16 * 1024);
        boost::json::array book;
        for (int i = 0; i < 500; ++i)
            book.push_back(boost::json::object{{"id", "c" + std::to_string(i)},
                                               {"name", "Customer " + std::to_string(i)},
                                               {"phone", "024 000 " + std::to_string(i)}});
        rig.server.reply("GET", "/customers", Reply::of(book));
        openBook(rig);
        QCOMPARE(listOf(rig)->state(), State::records);
        QCOMPARE(rowsOf(rig).size(), 500);
        QTest::keyClicks(rig.child<QLineEdit>("customerSearch"), "customer 49");
        // "customer 49" matches Customer 49 and Customer 490 to 499, which makes 11.
        QCOMPARE(rowsOf(rig).size(), 11);
    }

    void searchSurvivesAReload()
    {
        CustomersRig rig;
        openBook(rig);
        QTest::keyClicks(rig.child<QLineEdit>("customerSearch"), "makola");
        // The new answer holds one name that matches the search and one that does not. The
        // matching name also differs from the old one, so the old row cannot pass for the reloaded
        // one.
        rig.server.reply("GET", "/customers",
                         Reply::json(R"([{"id":"c9","name":"Makola Market Stall"},)"
                                     R"({"id":"c1","name":"Kwame Mensah"}])"));
        rig.child<QToolButton>("refresh")->click();
        // The tiers are the second request of a load, so their second GET shows that the reload
        // got past the customers.
        QTRY_COMPARE(rig.server.countOf("GET", "/pricing-categories"), 2);
        // Kwame is in the new answer but not in the table: the search kept in the field is applied
        // to the new records too.
        QTRY_COMPARE(rowsOf(rig), QStringList{"Makola Market Stall | No contact on file | "});
        QCOMPARE(rig.child<QLineEdit>("customerSearch")->text(), "makola");
    }

    // An error reply has its own message shown unchanged, whichever request failed. With no answer
    // at all, the message is built on the client and names the customers even when the tiers were
    // the request that failed.
    void failedLoadShowsRetry_data()
    {
        QTest::addColumn<bool>("tiersFail");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("message");
        QTest::newRow("customers refused") << false << 500 << "Database is down";
        QTest::newRow("tiers refused") << true << 403 << "Database is down";
        QTest::newRow("customers unanswered")
            << false << 0 << "Could not load customers: No connection to the server.";
        QTest::newRow("tiers unanswered")
            << true << 0 << "Could not load customers: No connection to the server.";
    }
    void failedLoadShowsRetry()
    {
        QFETCH(bool, tiersFail);
        QFETCH(int, status);
        QFETCH(QString, message);
        CustomersRig rig;
        const std::string path = tiersFail ? "/pricing-categories" : "/customers";
        // Just the one path is made to fail. Status 0 drops the connection instead of answering.
        rig.server.reply("GET", path,
                         status ? Reply::json(R"({"error":"Database is down"})", status) : Reply::drop());
        openBook(rig);
        // An answer with an error status gives failed, and no answer gives offline.
        QCOMPARE(listOf(rig)->state(), status ? State::failed : State::offline);
        QVERIFY(!rig.child<QLineEdit>("customerSearch")->isVisible());
        QVERIFY(rig.child<QPushButton>("addCustomer")->isVisible());
        const QWidget *panel = rig.child("loadFailure");
        QStringList texts;
        for (const QLabel *l : panel->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY2(texts.contains("Could not load customers"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(message), qPrintable(texts.join('|')));

        // The good reply has to be in place before the click, because the retry sends its request
        // to the same path.
        rig.server.reply("GET", path, Reply::json(tiersFail ? kTiers : kBook));
        // Counted here and not taken to be 1, since the network layer may send a request again
        // after its connection dropped.
        const int before = rig.server.countOf("GET", "/customers");
        panel->findChild<QPushButton *>()->click();
        QTRY_COMPARE(listOf(rig)->state(), State::records);
        // Retry starts the whole load over, so the customers are fetched once more even where the
        // tiers alone had failed.
        QCOMPARE(rig.server.countOf("GET", "/customers"), before + 1);
        QCOMPARE(rowsOf(rig).size(), 3);
    }

    void aFailedReloadKeepsWhatWasLoaded()
    {
        CustomersRig rig;
        openBook(rig);
        // In this reload the customers succeed and the tiers fail. Half a load counts as a failed
        // load.
        rig.server.reply("GET", "/customers", Reply::json(R"([{"id":"c9","name":"Someone Else"}])"));
        rig.server.reply("GET", "/pricing-categories", Reply::json(R"({"error":"Tiers are down"})", 500));
        rig.child<QToolButton>("refresh")->click();
        QTRY_COMPARE(listOf(rig)->state(), State::failed);
        // The form still gets the tiers of the load that worked.
        rig.child<QPushButton>("addCustomer")->click();
        QTRY_VERIFY(qobject_cast<CustomerFormScreen *>(rig.navigator.top()));
        auto *tier = rig.child<QComboBox>("pricingCategoryId");
        // Two items, with Wholesale at index 1 behind a first entry. They can only come from the
        // first load, as the reload got an error for the tiers.
        QCOMPARE(tier->count(), 2);
        QCOMPARE(tier->itemText(1), "Wholesale");
        // The tiers were not asked for again by the form.
        QCOMPARE(rig.server.countOf("GET", "/pricing-categories"), 2);
    }

    void emptyBookOffersTheFirstCustomer()
    {
        CustomersRig rig;
        rig.server.reply("GET", "/customers", Reply::json("[]"));
        openBook(rig);
        QCOMPARE(listOf(rig)->state(), State::empty);
        QVERIFY(!rig.child<QLineEdit>("customerSearch")->isVisible());
        QPushButton *add = nullptr;
        // findChildren also returns buttons on hidden parts of the list, so the visibility test is
        // needed besides the text.
        for (QPushButton *b : listOf(rig)->findChildren<QPushButton *>()) {
            if (b->isVisible() && b->text() == QLatin1String("Add Customer"))
                add = b;
        }
        // Must hold before the next step, which goes through the button's parent to find the texts
        // beside it.
        QVERIFY(add);
        QStringList texts;
        for (const QLabel *l : add->parentWidget()->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY(texts.contains("No customers yet"));
        QVERIFY(texts.contains("Add your first customer to start tracking credit and pricing."));

        // Both ways into the form are tried in turn: first the button inside the empty list, then
        // the one that is always on the page. Each must open a blank form, and popping it must
        // leave the book alone on the stack.
        for (bool floating : {false, true}) {
            (floating ? rig.child<QPushButton>("addCustomer") : add)->click();
            QTRY_VERIFY(qobject_cast<CustomerFormScreen *>(rig.navigator.top()));
            QCOMPARE(rig.child<QLabel>("appBarTitle")->text(), "New Customer");
            QCOMPARE(rig.child<QLineEdit>("name")->text(), "");
            rig.navigator.pop();
            QTRY_COMPARE(rig.navigator.depth(), 1);
        }
    }

    void backDoesNotReloadASaveDoes()
    {
        CustomersRig rig;
        openBook(rig);
        QTableView *table = rig.child<QTableView>("customerListTable");
        // Row 1, column 1 is Makola's contact cell, so a click beside the name has to open the
        // customer too.
        const QRect row = table->visualRect(table->model()->index(1, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
        QTRY_COMPARE(rig.navigator.depth(), 2);
        QCOMPARE(rig.child<QLabel>("appBarTitle")->text(), "Edit Customer");
        QCOMPARE(rig.child<QLineEdit>("name")->text(), "Makola Traders Ltd");
        rig.child<QToolButton>("backButton")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        // A reload that must not happen cannot be waited for. This pause gives a wrong one time to
        // reach the server before the count is taken.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/customers"), 1);

        // The second visit opens the same row by keyboard. The table pointer is still good because
        // the book stayed on the stack beneath the form.
        table->setFocus();
        table->setCurrentIndex(table->model()->index(1, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_COMPARE(rig.navigator.depth(), 2);
        QLineEdit *name = rig.child<QLineEdit>("name");
        // Typing then replaces the old name instead of adding to it.
        name->selectAll();
        QTest::keyClicks(name, "Makola Traders Limited");
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        QCOMPARE(rig.server.countOf("PUT", "/customers/c2"), 1);
        // The tiers come last in a load, so once their second GET has arrived the customers' count
        // is final and can be compared without waiting.
        QTRY_COMPARE(rig.server.countOf("GET", "/pricing-categories"), 2);
        QCOMPARE(rig.server.countOf("GET", "/customers"), 2);
    }

    void closedWhileItsLoadHangs_data()
    {
        QTest::addColumn<std::string>("hanging");
        QTest::newRow("customers") << std::string("/customers");
        QTest::newRow("tiers") << std::string("/pricing-categories");
    }
    void closedWhileItsLoadHangs()
    {
        QFETCH(std::string, hanging);
        CustomersRig rig;
        rig.server.reply("GET", hanging, Reply::hang());
        rig.open<CustomersScreen>();
        // The request must have reached the server before the page closes; otherwise nothing would
        // be hanging.
        QTRY_COMPARE(rig.server.countOf("GET", hanging), 1);
        rig.closeTop();
        // The answer now arrives for a page that no longer exists.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // The client has finished by now; the pause leaves time for a follow-up request or a snack
        // bar that should not come.
        QTest::qWait(50);
        // The load went no further: no tiers after hanging customers, nothing shown.
        if (hanging == "/customers")
            QCOMPARE(rig.server.countOf("GET", "/pricing-categories"), 0);
        QCOMPARE(rig.snack(), "");
        QCOMPARE(rig.navigator.depth(), 0);
    }

    void moduleAndNewCustomerRoute()
    {
        CustomersRig rig;
        registerCustomersRoutes(rig.routes());
        // The caller owns the page it gets from modulePage, hence the unique_ptr.
        std::unique_ptr<QWidget> book(rig.routes().modulePage(Module::customers, rig.scope));
        QVERIFY(qobject_cast<CustomersScreen *>(book.get()));
        book.reset();
        // The page was destroyed right after it was made, so requests it began may still be under
        // way. They are let finish before the second half starts.
        QTRY_COMPARE(rig.client.unfinished(), 0);

        // The till's picker: a name typed there, and the saved customer back.
        QWidget *till = new QWidget;
        rig.navigator.push(till);
        std::optional<Customer> got;
        QPointer<QWidget> guard(till);
        // The callback writes to a local of this test, so it checks the guard first: a QPointer
        // turns null when the till widget is destroyed.
        openRoute(till, rig.scope,
                  NewCustomerRoute{.initialName = QStringLiteral("Esi Ofori"),
                                   .onSaved = [&got, guard](const Customer &c) {
                                       if (guard)
                                           got = c;
                                   }});
        QTRY_VERIFY(qobject_cast<CustomerFormScreen *>(rig.navigator.top()));
        QCOMPARE(rig.child<QLineEdit>("name")->text(), "Esi Ofori");
        // The form asked for the tiers itself.
        QTRY_COMPARE(rig.child<QComboBox>("pricingCategoryId")->count(), 2);
        // Index 1 is Wholesale, which the saved customer must carry as the id "t-w".
        rig.child<QComboBox>("pricingCategoryId")->setCurrentIndex(1);
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_VERIFY(got.has_value());
        // This id was never entered in the form, so the callback receives the record as saved and
        // not the form's input.
        QCOMPARE(got->id, "c-new");
        QCOMPARE(got->name, "Esi Ofori");
        QCOMPARE(got->pricingCategoryId, std::optional<QString>("t-w"));
        // Saving also closes the form and uncovers the page that opened it.
        QTRY_COMPARE(rig.navigator.top(), till);
    }
};

QTEST_MAIN(TestCustomersScreen)
#include "tst_customers_screen.moc"
