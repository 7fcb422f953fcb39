// The customer form driven as a user would: what a new and an edited
// customer send (every key, in order), the WhatsApp box, tiers and credit for
// managers and cashiers, the checks that stop a save, a failed save that
// keeps the form, one save at a time, the country picker, and the page closed
// while its save hangs.
#include "customers_rig.h"

#include "features/customers/country_field.h"
#include "features/customers/customer_form_screen.h"

#include "shared/bottom_sheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::customers;
using namespace tandivo::test;

namespace {

// " RETAIL" has a leading space and capitals, yet the tests expect it to be folded into "Retail
// (default)", so the form has to match the name trimmed and without regard to case. With that
// folding the box lists three entries: the default at 0, Wholesale at 1 and Trade at 2.
const QList<PricingCategory> kTierList{{QStringLiteral("t-r"), QStringLiteral(" RETAIL")},
                                       {QStringLiteral("t-w"), QStringLiteral("Wholesale")},
                                       {QStringLiteral("t-t"), QStringLiteral("Trade")}};

// A customer on the Retail tier whose WhatsApp number is not the phone.
Customer efua()
{
    Customer c;
    // The slash has to be percent-encoded in the save's path: the edit test finds the request
    // under "/customers/c/1" but expects its raw path to be "/customers/c%2F1".
    c.id = QStringLiteral("c/1");
    c.name = QStringLiteral("Efua Asante");
    c.type = QStringLiteral("Individual");
    c.companyName = QStringLiteral("Asante Foods");
    c.phone = QStringLiteral("0241112222");
    c.mobile = QStringLiteral("0203334444");
    // The number differs from the phone, so the "same as phone" box starts unticked. The outer
    // spaces stay visible in the field and are dropped only in the body that is sent.
    c.whatsappNumber = QStringLiteral(" 0555556666 ");
    c.email = QStringLiteral("efua@example.com");
    c.website = QStringLiteral("asante.example");
    c.address = QStringLiteral("4 Harper Road");
    c.city = QStringLiteral("Kumasi");
    c.region = QStringLiteral("Ashanti");
    // Differs from "Ghana", which a new form starts with, so a form that ignored the loaded
    // country would fail the test.
    c.country = QStringLiteral("Togo");
    c.taxId = QStringLiteral("TIN-1");
    c.notes = QStringLiteral("Pays on Fridays");
    c.creditLimit = 1500;
    // The id of the retail tier in kTierList: the form shows it as "Retail (default)" and the save
    // sends null in its place.
    c.pricingCategoryId = QStringLiteral("t-r");
    return c;
}

// The form over a page it returns to.
CustomerFormScreen *openForm(CustomersRig &rig, std::optional<Customer> existing,
                             std::optional<QList<PricingCategory>> tiers = kTierList)
{
    // The page underneath is what remains when the form closes, so a depth of 1 is how the tests
    // see that a save went through or that the form was left.
    rig.navigator.push(new QWidget);
    // No existing customer makes it a "New Customer" form. No tiers, as opposed to a list of them,
    // makes a manager's form ask the service for them.
    return rig.open<CustomerFormScreen>(
        CustomerFormArgs{.existing = std::move(existing), .pricingCategories = std::move(tiers)});
}

// Replaces the whole text by key presses, where plain keyClicks would add to what is there. An
// empty text just clears the field.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The entries in their order, because some tests pick a tier by its index.
QStringList itemsOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Each test builds its own CustomersRig, so requests, snacks and pages don't carry over from one
// test or data row to the next.
class TestCustomerForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the starting values first, then types a name and nothing else, so every other value
    // in the body is one the form started with.
    void newCustomerWithOnlyAName()
    {
        CustomersRig rig;
        openForm(rig, std::nullopt);
        QCOMPARE(rig.child<QLabel>("appBarTitle")->text(), "New Customer");
        QVERIFY(rig.child<QPushButton>("typeIndividual")->isChecked());
        QCOMPARE(rig.text("nameLabel"), "Full name *");
        QCOMPARE(rig.child<QLineEdit>("country")->text(), "Ghana");
        QCOMPARE(rig.child<QLineEdit>("creditLimit")->text(), "0.0");
        QVERIFY(rig.child<QCheckBox>("waSamePhone")->isChecked());
        QVERIFY(!rig.child<QLineEdit>("whatsappNumber")->isVisible());
        QCOMPARE(itemsOf(rig.child<QComboBox>("pricingCategoryId")),
                 (QStringList{"Retail (default)", "Wholesale", "Trade"}));

        // The spaces around the name are trimmed on save: the body carries "Ama Owusu".
        QTest::keyClicks(rig.child<QLineEdit>("name"), "  Ama Owusu ");
        // Return in the name field saves just as the button does. The answer comes back through
        // the event loop, hence the polling for the depth.
        QTest::keyClick(rig.child<QLineEdit>("name"), Qt::Key_Return);
        QTRY_COMPARE(rig.navigator.depth(), 1);
        // Compared as raw text, not parsed, so the order of the keys and the spelling of the
        // values count too: 0.0 with its decimal, empty strings for blank texts and null for the
        // default tier.
        QCOMPARE(rig.lastBody("POST"),
                 R"({"name":"Ama Owusu","type":"Individual","companyName":"","phone":"","mobile":"",)"
                 R"("whatsappNumber":"","email":"","website":"","address":"","city":"","region":"",)"
                 R"("country":"Ghana","taxId":"","notes":"","creditLimit":0.0,"pricingCategoryId":null})");
    }

    void editedCustomerOnTheRetailTier()
    {
        CustomersRig rig;
        openForm(rig, efua());
        QCOMPARE(rig.child<QLabel>("appBarTitle")->text(), "Edit Customer");
        QVERIFY(!rig.child<QCheckBox>("waSamePhone")->isChecked());
        // Shown exactly as loaded, spaces included; trimming here would already change the text
        // the user sees.
        QCOMPARE(rig.child<QLineEdit>("whatsappNumber")->text(), " 0555556666 ");
        QVERIFY(rig.child<QLineEdit>("whatsappNumber")->isVisible());
        QCOMPARE(rig.child<QLineEdit>("country")->text(), "Togo");
        QCOMPARE(rig.child<QLineEdit>("creditLimit")->text(), "1500.0");
        // The retail tier is "Retail (default)" and never offered itself.
        QCOMPARE(rig.child<QComboBox>("pricingCategoryId")->currentText(), "Retail (default)");
        QCOMPARE(itemsOf(rig.child<QComboBox>("pricingCategoryId")),
                 (QStringList{"Retail (default)", "Wholesale", "Trade"}));

        // Saved without touching a field, so the body shows what opening and saving alone does to
        // a customer: the WhatsApp number loses its spaces, "t-r" turns into null and the rest
        // goes back as loaded.
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        const auto puts = rig.server.requestsTo("PUT", "/customers/c/1");
        // QCOMPARE leaves the test on a mismatch, so puts[0] below is not read from an empty list.
        QCOMPARE(puts.size(), size_t(1));
        QCOMPARE(puts[0].rawPath, "/customers/c%2F1");
        QCOMPARE(
            puts[0].body,
            R"({"name":"Efua Asante","type":"Individual","companyName":"Asante Foods","phone":"0241112222",)"
            R"("mobile":"0203334444","whatsappNumber":"0555556666","email":"efua@example.com",)"
            R"("website":"asante.example","address":"4 Harper Road","city":"Kumasi","region":"Ashanti",)"
            R"("country":"Togo","taxId":"TIN-1","notes":"Pays on Fridays","creditLimit":1500.0,)"
            R"("pricingCategoryId":null})");
    }

    void tickingTheBoxSendsThePhone()
    {
        CustomersRig rig;
        openForm(rig, efua());
        // The box starts unticked for this customer, so one click ticks it. The field is hidden
        // and its 0555556666 gives way to the phone, 0241112222, in the body.
        rig.child<QCheckBox>("waSamePhone")->click();
        QVERIFY(!rig.child<QLineEdit>("whatsappNumber")->isVisible());
        // Index 2 is "Trade", because the retail tier has no entry of its own: 0 is the default, 1
        // is Wholesale. The body must therefore carry "t-t".
        rig.child<QComboBox>("pricingCategoryId")->setCurrentIndex(2);
        // Clears the loaded "1500.0". An empty limit passes the check and is sent as 0, not left
        // out.
        typeInto(rig.child<QLineEdit>("creditLimit"), "");
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        const auto body = boost::json::parse(rig.lastBody("PUT", "/customers/c/1")).as_object();
        QCOMPARE(body.at("whatsappNumber").as_string(), "0241112222");
        QCOMPARE(body.at("pricingCategoryId").as_string(), "t-t");
        QCOMPARE(body.at("creditLimit").to_number<double>(), 0.0);
    }

    // A cashier gets neither control, but the body still has both keys. They must carry the loaded
    // 1500 and "t-w", since the form's defaults of 0 and null would change the customer's terms on
    // an unrelated edit.
    void cashierSendsWhatWasLoaded()
    {
        CustomersRig rig(QStringLiteral("CASHIER"));
        Customer c = efua();
        // Not the retail tier, because the edit test expects that one to be sent as null, and null
        // could not tell a kept tier from a lost one.
        c.pricingCategoryId = QStringLiteral("t-w");
        openForm(rig, c);
        QCOMPARE(rig.text("privilegeNote"),
                 "Price tier and credit limit can only be set by a manager or admin.");
        QVERIFY(!rig.maybeChild<QComboBox>("pricingCategoryId"));
        QVERIFY(!rig.maybeChild<QLineEdit>("creditLimit"));
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        const auto body = boost::json::parse(rig.lastBody("PUT", "/customers/c/1")).as_object();
        QCOMPARE(body.at("creditLimit").to_number<double>(), 1500.0);
        QCOMPARE(body.at("pricingCategoryId").as_string(), "t-w");
    }

    // "t-gone" is in none of the tiers handed over. The form shows a placeholder entry for it and
    // sends the id back, so an untouched save doesn't move the customer to the default tier.
    void aTierNoLongerListedIsKept()
    {
        CustomersRig rig;
        Customer c = efua();
        c.pricingCategoryId = QStringLiteral("t-gone");
        openForm(rig, c);
        QCOMPARE(rig.child<QComboBox>("pricingCategoryId")->currentText(), "Tier no longer listed");
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        const auto body = boost::json::parse(rig.lastBody("PUT", "/customers/c/1")).as_object();
        QCOMPARE(body.at("pricingCategoryId").as_string(), "t-gone");
    }

    // An empty "offered" list marks the cashier, who has no tier box to compare. Both failures
    // still leave the manager the default entry.
    void tiersAskedForOnlyWhenNeeded_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("status"); // of "/pricing-categories"; 0: no answer
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("snack");
        QTest::newRow("manager") << "ADMIN" << 200 << 1 << QStringList{"Retail (default)", "Wholesale"} << "";
        // An answer with an error text is shown in the service's own words; the next row, where no
        // answer comes, puts "Could not load price tiers" in front of the client's message.
        QTest::newRow("manager, tiers refused")
            << "MANAGER" << 500 << 1 << QStringList{"Retail (default)"} << "Tiers are down";
        QTest::newRow("manager, no answer") << "MANAGER" << 0 << 1 << QStringList{"Retail (default)"}
                                            << "Could not load price tiers: No connection to the server.";
        QTest::newRow("cashier: not needed") << "CASHIER" << 200 << 0 << QStringList{} << "";
    }
    void tiersAskedForOnlyWhenNeeded()
    {
        QFETCH(QString, role);
        QFETCH(int, status);
        QFETCH(int, asked);
        QFETCH(QStringList, offered);
        QFETCH(QString, snack);
        CustomersRig rig(role);
        // Takes the place of the rig's own answer and has to be set before the form opens, as
        // opening it is what sends the request.
        if (status != 200)
            rig.server.reply("GET", "/pricing-categories",
                             status ? Reply::json(R"({"error":"Tiers are down"})", status) : Reply::drop());
        // Opened as the till opens it: no tiers handed over.
        openForm(rig, std::nullopt, std::nullopt);
        // For the cashier no request is due and unfinished() is 0 at once, so without this wait a
        // request sent a little later would go unnoticed.
        QTest::qWait(100);
        QTRY_VERIFY(rig.client.unfinished() == 0);
        // Compares only whether the tiers were asked for: one request or several both count as 1.
        QCOMPARE(rig.server.countOf("GET", "/pricing-categories") > 0 ? 1 : 0, asked);
        if (!offered.isEmpty())
            QCOMPARE(itemsOf(rig.child<QComboBox>("pricingCategoryId")), offered);
        QCOMPARE(rig.snack(), snack);
        // Missing tiers must not block the form: a name is enough to save, and the tier goes out
        // as null in every row.
        QTest::keyClicks(rig.child<QLineEdit>("name"), "Ama");
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        const auto body = boost::json::parse(rig.lastBody("POST")).as_object();
        QVERIFY(body.at("pricingCategoryId").is_null());
    }

    // "field" is the object name of the input, and with "Error" added that of its message label:
    // "email" leads to "emailError".
    void checksStopTheSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "name"
                                    << "   "
                                    << "Required";
        QTest::newRow("no dot after the at sign") << "email"
                                                  << "ama@example"
                                                  << "Enter a valid email";
        QTest::newRow("two at signs") << "email"
                                      << "ama@x@example.com"
                                      << "Enter a valid email";
        QTest::newRow("credit not a number") << "creditLimit"
                                             << "12a"
                                             << "Enter a valid number";
        QTest::newRow("credit negative") << "creditLimit"
                                         << "-5"
                                         << "Cannot be negative";
        // A single space counts as empty, so the rule works on the trimmed text.
        QTest::newRow("WhatsApp unticked and empty")
            << "whatsappNumber"
            << " "
            << "Enter the WhatsApp number, or tick \"same as phone\"";
    }
    void checksStopTheSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        CustomersRig rig;
        openForm(rig, std::nullopt);
        // The other rows get a valid name, so that the field under test is the only one to fail.
        if (field != QLatin1String("name"))
            QTest::keyClicks(rig.child<QLineEdit>("name"), "Ama");
        // On a new form the box is ticked and the field hidden. Unticking it shows the field and
        // brings its rule into force.
        if (field == QLatin1String("whatsappNumber"))
            rig.child<QCheckBox>("waSamePhone")->click();
        // The credit field starts as "0.0", so adding "-5" to it would give "0.0-5", which is not
        // a number, and the "Cannot be negative" row would get the wrong message.
        typeInto(rig.child<QLineEdit>(qPrintable(field)), typed);
        QCOMPARE(rig.child<QLabel>(qPrintable(field + "Error"))->isVisible(), false); // only on save
        // The checks run inside the click itself, so the message can be read straight after it
        // without polling.
        rig.child<QPushButton>("saveCustomer")->click();
        QCOMPARE(rig.text(qPrintable(field + "Error")), message);
        QVERIFY(rig.child<QLabel>(qPrintable(field + "Error"))->isVisible());
        // Gives a request that should not exist time to reach the server before the saves are
        // counted.
        QTest::qWait(50);
        QCOMPARE(rig.saves(), 0);
        // A stopped save must leave the button on, or the user could not mend the field and try
        // again.
        QVERIFY(rig.child<QPushButton>("saveCustomer")->isEnabled());
    }

    void trimmedEmailAndACompany()
    {
        CustomersRig rig;
        openForm(rig, std::nullopt);
        // Typed before the type changes, because choosing Company hides this field. The hidden
        // text is still sent: "companyName" stays "Acme Ltd" beside the name "Acme".
        QTest::keyClicks(rig.child<QLineEdit>("companyName"), "Acme Ltd");
        rig.child<QPushButton>("typeCompany")->click();
        QCOMPARE(rig.text("nameLabel"), "Company name *");
        QVERIFY(!rig.child<QLineEdit>("companyName")->isVisible());
        QTest::keyClicks(rig.child<QLineEdit>("name"), "Acme");
        // The e-mail rule must judge the trimmed text, or these spaces would stop the save.
        QTest::keyClicks(rig.child<QLineEdit>("email"), "  sales@acme.co.gh  ");
        QTest::keyClicks(rig.child<QPlainTextEdit>("notes"), "  Net 30 ");
        rig.child<QPushButton>("saveCustomer")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        const auto body = boost::json::parse(rig.lastBody("POST")).as_object();
        QCOMPARE(body.at("type").as_string(), "Company");
        QCOMPARE(body.at("companyName").as_string(), "Acme Ltd");
        QCOMPARE(body.at("email").as_string(), "sales@acme.co.gh");
        QCOMPARE(body.at("notes").as_string(), "Net 30");
    }

    void failedSaveKeepsTheForm_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<std::string>("answer");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("snack");
        // An error the service ties to a field is shown under that field and not repeated as a
        // snack; the two rows below name no field and use the snack alone.
        QTest::newRow("the service names the e-mail")
            << 422 << std::string(R"({"error":{"fieldErrors":{"email":["Enter a valid email address."]}}})")
            << "Enter a valid email address."
            << "";
        QTest::newRow("a refusal") << 409 << std::string(R"({"error":"That phone is taken."})") << ""
                                   << "That phone is taken.";
        QTest::newRow("no answer") << 0 << std::string() << ""
                                   << "No connection to the server.";
    }
    void failedSaveKeepsTheForm()
    {
        QFETCH(int, status);
        QFETCH(std::string, answer);
        QFETCH(QString, emailError);
        QFETCH(QString, snack);
        CustomersRig rig;
        rig.server.reply("POST", "/customers", status ? Reply::json(answer, status) : Reply::drop());
        auto *form = openForm(rig, std::nullopt);
        QTest::keyClicks(rig.child<QLineEdit>("name"), "Ama");
        QTest::keyClicks(rig.child<QLineEdit>("email"), "ama@example.com");
        rig.child<QPushButton>("saveCustomer")->click();
        // The save button is off while a request is out, so its return shows that the answer has
        // been handled.
        QTRY_VERIFY(rig.child<QPushButton>("saveCustomer")->isEnabled());
        // The same form is still on top and, below, still holds what was typed.
        QCOMPARE(rig.navigator.top(), form);
        QCOMPARE(rig.child<QLineEdit>("name")->text(), "Ama");
        QCOMPARE(rig.child<QLineEdit>("email")->text(), "ama@example.com");
        QCOMPARE(rig.child<QLabel>("emailError")->isVisible(), !emailError.isEmpty());
        if (!emailError.isEmpty())
            QCOMPARE(rig.text("emailError"), emailError);
        QCOMPARE(rig.snack(), snack);
        QVERIFY(rig.child<QToolButton>("save")->isEnabled());
        // Mended and saved again.
        const int sent = rig.server.countOf("POST", "/customers");
        // Replaces the failing answer. The count is compared with the one taken just before, so
        // the failed attempt is left out and the second save must add exactly one request.
        rig.server.reply("POST", "/customers", Reply::json(R"({"id":"c-7","name":"Ama"})", 201));
        // Uses the app bar's button where the first save used the one in the form; both must work
        // again after a failure.
        rig.child<QToolButton>("save")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        QCOMPARE(rig.server.countOf("POST", "/customers"), sent + 1);
    }

    void oneSaveAtATimeAndClosedWhileItHangs()
    {
        CustomersRig rig;
        // The request is taken but left unanswered until releaseHung(), which keeps the form in
        // the middle of its save for the checks below.
        rig.server.reply("POST", "/customers", Reply::hang());
        openForm(rig, std::nullopt);
        QTest::keyClicks(rig.child<QLineEdit>("name"), "Ama");
        rig.child<QPushButton>("saveCustomer")->click();
        // Waits until the first request has arrived, so that a second one would stand out in the
        // count.
        QTRY_COMPARE(rig.server.countOf("POST", "/customers"), 1);
        QVERIFY(!rig.child<QPushButton>("saveCustomer")->isEnabled());
        QVERIFY(!rig.child<QToolButton>("save")->isEnabled());
        // click() does nothing on a disabled button, so switching off both buttons is what keeps
        // it to one save.
        rig.child<QToolButton>("save")->click();
        rig.child<QPushButton>("saveCustomer")->click();
        QTest::qWait(100);
        QCOMPARE(rig.saves(), 1);
        // The form goes while its request is still open, and only then is the answer let go. The
        // late answer must not act on the closed form.
        rig.closeTop();
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // The late answer brings up no message, and the depth of 1 shows it didn't close the page
        // underneath as well.
        QCOMPARE(rig.snack(), "");
        QCOMPARE(rig.navigator.depth(), 1);
    }

    // Each value is the object name of the control to change. The customer starts as an Individual
    // with the box unticked, so either click is a real change.
    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("the type") << "typeCompany";
        QTest::newRow("the WhatsApp box") << "waSamePhone";
        QTest::newRow("a text") << "notes";
    }
    void leavingWithChangesAsks()
    {
        QFETCH(QString, change);
        CustomersRig rig;
        auto *form = openForm(rig, efua());
        // Notes needs typing, while the type button and the check box are both QAbstractButtons
        // and take a click.
        if (change == QLatin1String("notes"))
            QTest::keyClicks(rig.child<QPlainTextEdit>("notes"), "!");
        else
            rig.child<QAbstractButton>(qPrintable(change))->click();
        rig.child<QToolButton>("backButton")->click();
        QTRY_VERIFY(openConfirm(form));
        // false stays on the form and true leaves it. After staying, the change must still count,
        // so going back a second time has to ask again.
        QVERIFY(answerConfirm(form, false));
        QTest::qWait(50);
        QCOMPARE(rig.navigator.top(), form);
        rig.child<QToolButton>("backButton")->click();
        QTRY_VERIFY(openConfirm(form));
        QVERIFY(answerConfirm(form, true));
        QTRY_COMPARE(rig.navigator.depth(), 1);
        // Leaving throws the changes away; nothing is sent on the way out.
        QCOMPARE(rig.saves(), 0);
    }

    void countryOnlyFromThePicker()
    {
        CustomersRig rig;
        openForm(rig, std::nullopt);
        QLineEdit *country = rig.child<QLineEdit>("country");
        // Typed letters don't change the field, which still reads "Ghana".
        QTest::keyClicks(country, "Narnia");
        QCOMPARE(country->text(), "Ghana");

        country->setFocus();
        // Space opens the picker here and Return does so further down, so the field can be used
        // without a mouse.
        QTest::keyClick(country, Qt::Key_Space);
        QTRY_VERIFY(BottomSheet::current(country));
        BottomSheet *sheet = BottomSheet::current(country);
        sheet->findChild<QToolButton *>("sheetClose")->click();
        // The first pick has to be over before the second is opened. The cast relies on the form
        // building "country" as a CountryField.
        QTRY_VERIFY(!static_cast<CountryField *>(country)->isPicking());
        // Closing the sheet without a choice keeps the old country.
        QCOMPARE(country->text(), "Ghana");

        QTest::keyClick(country, Qt::Key_Return);
        QTRY_VERIFY(BottomSheet::current(country));
        sheet = BottomSheet::current(country);
        auto *search = sheet->findChild<QLineEdit *>("search");
        // The search ignores case: "togo" finds "Togo". Down and Return then take the match from
        // the search field, with no click on the list.
        QTest::keyClicks(search, "togo");
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(country->text(), "Togo");
    }
};

// Supplies main(): it creates the application object the widgets need and runs the private slots,
// feeding each test from the slot of the same name ending in _data.
QTEST_MAIN(TestCustomerForm)
#include "tst_customer_form.moc"
