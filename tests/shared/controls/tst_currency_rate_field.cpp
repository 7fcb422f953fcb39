// The currency-and-rate field: the codes it offers, what each pick and each
// keystroke reports, and the rates it loads from the stand-in service.
#include "shared/currency_rate_field.h"

#include "data/remote/api_client.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

using Change = std::pair<QString, double>;
using Rates = QList<CurrencyRate>;

namespace {

// An owner that stores every change and hands it back, as forms do.
struct Owner
{
    // Declaration order matters here. The client is built from the server's address, and members
    // are destroyed in reverse, so the window and the field inside it go first, while the client,
    // `changes` and `business` that the field's callbacks use still exist.
    StandinServer server;
    ApiClient client{server.baseUrl()};
    QString business = QStringLiteral("GHS");
    QList<Change> changes;
    QWidget window;
    // Belongs to `window`, which deletes it along with its other children. A test may delete it
    // sooner, since Qt then takes it off the window's list.
    CurrencyRateField *field = nullptr;

    // Wraps plain text as a JSON reply. The default currency equals `business` with rate 1, so a
    // plain Owner starts with the rate box hidden.
    explicit Owner(const std::string &ratesReply, QString currency = QStringLiteral("GHS"), double rate = 1,
                   int status = 200)
        : Owner(Reply::json(ratesReply, status), std::move(currency), rate)
    {}
    Owner(const Reply &ratesReply, QString currency, double rate)
    {
        client.setTimeout(3s);
        // The reply must be in place before the window is shown, because showing the field starts
        // the load.
        server.reply("GET", "/settings/rates", ratesReply);
        field = new CurrencyRateField(
            client, [this] { return business; }, currency, rate,
            [this](QString code, double r) {
                changes.append({code, r});
                // Handing the value back must not cause another report, or this callback would
                // call itself without end. It also reads `field`, which is set only once the
                // constructor has returned.
                field->setValue(code, r);
            },
            QStringLiteral("Priced in"), &window);
        window.show();
    }
    // The client must outlive its requests: let a load still under way end.
    ~Owner()
    {
        // Waiting runs the event loop, so replies can still arrive. The default limit of five
        // seconds is longer than the client's three-second timeout.
        if (!QTest::qWaitFor([this] { return client.unfinished() == 0; }))
            qWarning("a load still under way");
    }

    // The children are found by object name, so renaming one in the widget makes these lookups
    // return null.
    QComboBox *combo() const { return field->findChild<QComboBox *>(QStringLiteral("currency")); }
    QLineEdit *rate() const { return field->findChild<QLineEdit *>(QStringLiteral("rate")); }
    QString rateLabel() const { return field->findChild<QLabel *>(QStringLiteral("rateLabel"))->text(); }
    QString rateSuffix() const { return field->findChild<QLabel *>(QStringLiteral("rateSuffix"))->text(); }
    // isVisible() is true only when every ancestor is shown too, which is why the constructor
    // shows the window.
    bool rateShown() const { return field->findChild<QWidget *>(QStringLiteral("rateBox"))->isVisible(); }
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < combo()->count(); ++i)
            out << combo()->itemText(i);
        return out;
    }
    bool loaded()
    {
        // This proves the request reached the server, not that the field has used the answer.
        // Callers still have to retry or pause before they check the result.
        return QTest::qWaitFor([this] { return server.countOf("GET", "/settings/rates") == 1; }, 3000);
    }
    void pick(const QString &code)
    {
        const int i = combo()->findText(code);
        combo()->setCurrentIndex(i);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for choices made by the user,
        // so the pick is completed by hand.
        Q_EMIT combo()->activated(i);
    }
};

// One rate is a string and the other a number, so both forms must be accepted.
const std::string kRates = R"([{"code":"USD","rate":"15.5"},{"code":"ZAR","rate":0.82}])";

} // namespace

class TestCurrencyRateField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected order is the business currency, then the known codes in their given order, then
    // whichever of USD, EUR, GBP and CNY are still absent.
    void codes_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<Rates>("known");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("known rates after the business currency")
            << "GHS" << Rates{{"USD", 15}, {"ZAR", 0.8}}
            << QStringList{"GHS", "USD", "ZAR", "EUR", "GBP", "CNY"};
        // USD is the business currency, a known rate and a fixed code, yet is listed once. GHS
        // appears only because it has a known rate.
        QTest::newRow("business currency once") << "USD" << Rates{{"GHS", 0.07}, {"USD", 1}, {"EUR", 1.1}}
                                                << QStringList{"USD", "GHS", "EUR", "GBP", "CNY"};
        QTest::newRow("nothing known") << "GHS" << Rates{} << QStringList{"GHS", "USD", "EUR", "GBP", "CNY"};
    }

    void codes()
    {
        QFETCH(QString, business);
        QFETCH(Rates, known);
        QFETCH(QStringList, codes);
        QCOMPARE(CurrencyRateField::currencyCodes(business, known), codes);
    }

    // A whole number keeps one decimal, long fractions aren't rounded, and small values don't turn
    // into exponent form.
    void rateText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 15.0 << "15.0";
        QTest::newRow("fraction") << 0.1 << "0.1";
        QTest::newRow("long") << 15.123456789 << "15.123456789";
        QTest::newRow("small") << 0.00045 << "0.00045";
    }

    void rateText()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(CurrencyRateField::rateText(rate), text);
    }

    void loadsRatesWhenShownAndReportsPicks()
    {
        Owner owner(kRates);
        QVERIFY(owner.loaded());
        // Retried because the list holds five codes until the reply adds ZAR.
        QTRY_COMPARE(owner.items(), (QStringList{"GHS", "USD", "ZAR", "EUR", "GBP", "CNY"}));
        QCOMPARE(owner.combo()->currentText(), QStringLiteral("GHS"));
        QVERIFY(!owner.rateShown());
        QCOMPARE(owner.combo()->width(), 118);

        owner.pick(QStringLiteral("USD"));
        // Exactly one entry: the owner's setValue() call inside the callback added no second
        // report.
        QCOMPARE(owner.changes, (QList<Change>{{"USD", 15.5}}));
        QVERIFY(owner.rateShown());
        QCOMPARE(owner.rateLabel(), QStringLiteral("1 USD ="));
        QCOMPARE(owner.rateSuffix(), QStringLiteral("GHS"));
        QCOMPARE(owner.rate()->text(), QStringLiteral("15.5"));

        // No known rate: 0 is reported and the box waits for the user's rate.
        owner.pick(QStringLiteral("EUR"));
        QCOMPARE(owner.changes.last(), Change("EUR", 0));
        QCOMPARE(owner.rate()->text(), QString());
        QCOMPARE(owner.rateLabel(), QStringLiteral("1 EUR ="));

        owner.changes.clear();
        QTest::keyClicks(owner.rate(), QStringLiteral("16.2"));
        // One report per keystroke: "1" gives 1, "16" gives 16, "16." gives 16 again, and "16.2"
        // gives 16.2. The owner hands each value back during typing, so the field must not rewrite
        // "16." as "16.0" under the cursor.
        QCOMPARE(owner.changes, (QList<Change>{{"EUR", 1}, {"EUR", 16}, {"EUR", 16}, {"EUR", 16.2}}));
        owner.rate()->clear();
        // Emptied after the box is cleared, so that a report from the clearing itself isn't
        // mistaken for one from the letters.
        owner.changes.clear();
        QTest::keyClicks(owner.rate(), QStringLiteral("abc"));
        QCOMPARE(owner.changes.last(), Change("EUR", 0));

        owner.pick(QStringLiteral("GHS"));
        // The business currency is reported with rate 1, and the box is emptied as well as hidden.
        QCOMPARE(owner.changes.last(), Change("GHS", 1));
        QCOMPARE(owner.rate()->text(), QString());
        QVERIFY(!owner.rateShown());
    }

    void firstRateTextAndAForeignOwnerCurrency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole rate") << "USD" << 15.0 << "USD"
                                    << "15.0";
        // A foreign currency at exactly 1 shows an empty box, just like a rate of 0, so neither
        // looks like a rate someone entered.
        QTest::newRow("rate of exactly 1") << "USD" << 1.0 << "USD"
                                           << "";
        // JPY isn't in the list, so the combo falls back to its first entry, GHS, while the label
        // still names JPY.
        QTest::newRow("code not offered") << "JPY" << 0.1 << "GHS"
                                          << "0.1";
        QTest::newRow("rate not entered") << "USD" << 0.0 << "USD"
                                          << "";
    }

    void firstRateTextAndAForeignOwnerCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        Owner owner(kRates, currency, rate);
        QVERIFY(owner.loaded());
        QCOMPARE(owner.combo()->currentText(), shown);
        // Visibility follows the owner's currency and not the combo's text, so the box also shows
        // in the JPY row, where the combo reads GHS.
        QVERIFY(owner.rateShown());
        QCOMPARE(owner.rateLabel(), QStringLiteral("1 ") + currency + QStringLiteral(" ="));
        QCOMPARE(owner.rate()->text(), text);
        // Redrawn with the loaded rates, the typed text stays.
        QTRY_COMPARE(owner.combo()->count(), 6);
        QCOMPARE(owner.rate()->text(), text);
        // A rate put back by its owner shows the same way.
        owner.rate()->setText(QStringLiteral("99"));
        // showRate() must replace text already in the box: 99 becomes "15.0" for 15, and is
        // cleared for 1 and 0.
        owner.field->showRate(rate);
        QCOMPARE(owner.rate()->text(), text);
    }

    // All three replies arrive with status 200, so it is the content that has to be rejected: an
    // object instead of a list, a list of strings, and text that doesn't parse.
    void failedRatesLeaveTheFixedCodes_data()
    {
        QTest::addColumn<std::string>("reply");
        QTest::newRow("not a list") << std::string(R"({"rates":[]})");
        QTest::newRow("not objects") << std::string(R"(["USD"])");
        QTest::newRow("not JSON") << std::string("<html>");
    }

    void failedRatesLeaveTheFixedCodes()
    {
        QFETCH(std::string, reply);
        Owner owner(reply);
        QVERIFY(owner.loaded());
        // A rejected reply changes nothing that could be waited for, so a short pause gives it
        // time to be handled.
        test::spin(50);
        QCOMPARE(owner.items(), (QStringList{"GHS", "USD", "EUR", "GBP", "CNY"}));
        owner.pick(QStringLiteral("USD"));
        QCOMPARE(owner.changes.last(), Change("USD", 0));
    }

    void refusedRatesLeaveTheFixedCodesAndABusinessChangeRedraws()
    {
        // The body is valid JSON, but the status is 500.
        Owner owner(R"({"error":"No"})", QStringLiteral("GHS"), 1, 500);
        QVERIFY(owner.loaded());
        test::spin(50);
        QCOMPARE(owner.items(), (QStringList{"GHS", "USD", "EUR", "GBP", "CNY"}));

        owner.business = QStringLiteral("USD");
        // The field reads the business currency through a callback and isn't told when it changes,
        // so the owner has to ask for a redraw.
        owner.field->redraw();
        QCOMPARE(owner.items(), (QStringList{"USD", "EUR", "GBP", "CNY"}));
        QCOMPARE(owner.combo()->currentText(), QStringLiteral("USD")); // GHS is no longer offered
        // The stored currency is still GHS, which is now foreign to a USD business, so the rate
        // box appears even though the combo reads USD.
        QVERIFY(owner.rateShown());
        QCOMPARE(owner.rateLabel(), QStringLiteral("1 GHS ="));
        QCOMPARE(owner.rateSuffix(), QStringLiteral("USD"));
    }

    // The form closed while the rates are still on their way.
    void closedWhileItsRequestHangs()
    {
        auto owner = std::make_unique<Owner>(Reply::hang(), QStringLiteral("USD"), 15.0);
        QTRY_COMPARE(owner->server.countOf("GET", "/settings/rates"), 1);
        // The fixed codes are offered before any answer has come.
        QCOMPARE(owner->items(), (QStringList{"GHS", "USD", "EUR", "GBP", "CNY"}));
        delete owner->field;
        owner->field = nullptr;
        test::spin(50);
        // Deleting the field must not send the request again.
        QCOMPARE(owner->server.requests().size(), size_t(1));
        // The answer that comes at last reaches nobody.
        owner->server.reply("GET", "/settings/rates", Reply::json(kRates));
        owner->server.releaseHung();
        QTRY_COMPARE(owner->client.unfinished(), 0);
        // Gives a late callback time to run, so that a report from the deleted field would show up
        // in `changes`.
        test::spin(50);
        QVERIFY(owner->changes.isEmpty());
    }
};

QTEST_MAIN(TestCurrencyRateField)
#include "tst_currency_rate_field.moc"
