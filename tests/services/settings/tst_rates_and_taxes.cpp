// Exchange rates and sales taxes as the settings pages read and send them:
// what a typed code, rate or tax becomes (or why it is refused), how rates
// and percentages are written, the rows as received, and the requests'
// paths and bodies (a code or id is always one encoded path segment).
#include "services/settings/exchange_rates.h"
#include "services/settings/taxes_service.h"

#include "data/remote/api_client.h"

#include "core/json.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

class TestRatesAndTaxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rateEntries_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("sentCode"); // "" when refused
        QTest::addColumn<double>("sentRate");
        QTest::newRow("small letters, spaces around") << " usd " << "15.5" << "USD" << 15.5;
        QTest::newRow("rate with spaces") << "EUR" << " 16.6 " << "EUR" << 16.6;
        // What counts is three characters after trimming, not three letters: "a/b" passes and is
        // upper-cased to "A/B". The request test removes this same code to show its slash encoded.
        QTest::newRow("any three characters") << "a/b" << "2" << "A/B" << 2.0;
        QTest::newRow("two letters") << "US" << "15" << "" << 0.0;
        QTest::newRow("four letters") << "USDT" << "15" << "" << 0.0;
        QTest::newRow("blank code") << "   " << "15" << "" << 0.0;
        // An exchange rate of 0 is refused, whereas a tax of 0 is accepted in the table further
        // down.
        QTest::newRow("rate 0") << "USD" << "0" << "" << 0.0;
        QTest::newRow("negative rate") << "USD" << "-3" << "" << 0.0;
        QTest::newRow("rate not a number") << "USD" << "abc" << "" << 0.0;
        QTest::newRow("blank rate") << "USD" << "" << "" << 0.0;
        // A comma is not read as a decimal point, so "15,5" is refused rather than becoming 15.5
        // or 155.
        QTest::newRow("rate with a comma") << "USD" << "15,5" << "" << 0.0;
    }
    void rateEntries()
    {
        QFETCH(QString, code);
        QFETCH(QString, rate);
        QFETCH(QString, sentCode);
        QFETCH(double, sentRate);
        const std::optional<RateEntry> e = rateEntry(code, rate);
        // Compares presence first: a failed QCOMPARE leaves the function, so an entry that should
        // have been refused is reported here. In refused rows the sentRate of 0.0 is a filler that
        // is not compared.
        QCOMPARE(e.has_value(), !sentCode.isEmpty());
        if (e)
            QCOMPARE(*e, (RateEntry{sentCode, sentRate}));
    }

    void taxEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<double>("sentRate");
        QTest::newRow("zero-rated") << "Exempt" << "0" << true << "Exempt" << 0.0;
        QTest::newRow("name trimmed") << "  VAT " << "15" << true << "VAT" << 15.0;
        QTest::newRow("fraction") << "NHIL" << "2.5" << true << "NHIL" << 2.5;
        // "-0" would read as negative zero, which compares equal to 0.0, so this row depends on
        // the sign check in the test and not on the expected value alone.
        QTest::newRow("minus zero is zero") << "Zero" << "-0" << true << "Zero" << 0.0;
        QTest::newRow("negative") << "VAT" << "-1" << false << "" << 0.0;
        // A blank tax rate is refused and not taken as 0, so an exempt tax has to be typed as "0".
        QTest::newRow("blank rate") << "VAT" << " " << false << "" << 0.0;
        QTest::newRow("rate is text") << "VAT" << "fifteen" << false << "" << 0.0;
        QTest::newRow("name of spaces") << "   " << "15" << false << "" << 0.0;
    }
    void taxEntries()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(bool, accepted);
        QFETCH(QString, sentName);
        QFETCH(double, sentRate);
        const std::optional<TaxEntry> e = taxEntry(name, rate, true);
        QCOMPARE(e.has_value(), accepted);
        if (e) {
            QCOMPARE(*e, (TaxEntry{sentName, sentRate, true}));
            // Equality cannot tell -0.0 from 0.0; looking at the sign bit can.
            QVERIFY(!std::signbit(e->rate));
        }
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("tax");       // the taxes list and dialog
        QTest::addColumn<QString>("rateField"); // the rate dialog's first text
        // The two texts differ for whole numbers: the tax text drops the fraction ("15"), while
        // the rate field keeps one decimal ("15.0").
        QTest::newRow("whole") << 15.0 << "15" << "15.0";
        QTest::newRow("fraction") << 12.5 << "12.5" << "12.5";
        QTest::newRow("zero") << 0.0 << "0" << "0.0";
        QTest::newRow("minus zero") << -0.0 << "0" << "0.0";
        QTest::newRow("tiny") << 0.001 << "0.001" << "0.001";
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, tax);
        QFETCH(QString, rateField);
        QCOMPARE(taxRateText(value), tax);
        QCOMPARE(rateFieldText(value), rateField);
        // No rate at all gives an empty field, distinct from the "0.0" written for a rate of zero.
        QCOMPARE(rateFieldText(std::nullopt), QString());
    }

    void rateRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("rateText");
        QTest::addColumn<double>("rate"); // -1: none
        QTest::addColumn<QDate>("setOn");
        // At 23:30 UTC it is already 4 March in zones an hour or more ahead, so expecting 3 March
        // catches a conversion to local time there.
        QTest::newRow("number, UTC time")
            << R"({"code":"USD","rate":15.2,"updatedAt":"2025-03-03T23:30:00Z"})" << "USD" << "15.2" << 15.2
            << QDate(2025, 3, 3);
        // 01:00 at +05:00 is 20:00 UTC on 3 March, yet 4 March is expected: the day is the one
        // written in the text. The rate comes as a string here, so its text keeps the trailing
        // zero of "16.60" while the number is 16.6.
        QTest::newRow("date as written, not moved to local time")
            << R"({"code":"EUR","rate":"16.60","updatedAt":"2025-03-04T01:00:00+05:00"})" << "EUR" << "16.60"
            << 16.6 << QDate(2025, 3, 4);
        QTest::newRow("no time") << R"({"code":"GBP","rate":19})" << "GBP" << "19" << 19.0 << QDate();
        QTest::newRow("time unreadable") << R"({"code":"GBP","rate":19,"updatedAt":"yesterday"})" << "GBP" << "19"
                                         << 19.0 << QDate();
        // A rate that is no number does not spoil the row: its text is kept as received and only
        // the numeric rate is absent.
        QTest::newRow("rate unreadable") << R"({"code":"XOF","rate":"n/a"})" << "XOF" << "n/a" << -1.0 << QDate();
    }
    void rateRows()
    {
        QFETCH(QString, json);
        QFETCH(QString, code);
        QFETCH(QString, rateText);
        QFETCH(double, rate);
        QFETCH(QDate, setOn);
        const ExchangeRateRow row = ExchangeRateRow::fromJson(json::parse(json.toUtf8()).as_object());
        QCOMPARE(row.code, code);
        QCOMPARE(row.rateText, rateText);
        // Turns the table's -1 back into an absent value; an invalid QDate plays the same part for
        // setOn below.
        QCOMPARE(row.rate, rate < 0 ? std::nullopt : std::optional(rate));
        QCOMPARE(row.setOn, setOn.isValid() ? std::optional(setOn) : std::nullopt);
    }

    void requests()
    {
        StandinServer server;
        // Gives every request an empty JSON object, so the calls can finish and the test can look
        // purely at what was sent.
        server.setFallback([](const RecordedRequest &) { return Reply::json("{}"); });
        ApiClient api(server.baseUrl());
        ExchangeRatesService rates(api);
        TaxesService taxes(api);

        // The entry is dereferenced without a check, which holds because this code and rate are
        // the first accepted row of rateEntries_data.
        wait(rates.save(*rateEntry(QStringLiteral(" usd "), QStringLiteral("15.5"))));
        wait(rates.remove(QStringLiteral("A/B")));
        // Without an id the tax is created by POST to /taxes; with one, as in the next call, it is
        // replaced by PUT to /taxes/ plus the id.
        wait(taxes.save(std::nullopt, TaxEntry{QStringLiteral("VAT"), 15, true}));
        wait(taxes.save(QStringLiteral("t 1"), TaxEntry{QStringLiteral("Levy"), 2.5, false}));
        wait(taxes.remove(QStringLiteral("../x")));

        const std::vector<RecordedRequest> sent = server.requests();
        // Checked before the indexing below, which would run past the end if a request were
        // missing.
        QCOMPARE(sent.size(), size_t(5));
        QCOMPARE(sent[0].method + " " + sent[0].rawPath, std::string("PUT /settings/rates"));
        QCOMPARE(sent[0].body, std::string(R"({"code":"USD","rate":15.5})"));
        QCOMPARE(sent[1].method + " " + sent[1].rawPath, std::string("DELETE /settings/rates/A%2FB"));
        QVERIFY(sent[1].body.empty());
        QCOMPARE(sent[2].method + " " + sent[2].rawPath, std::string("POST /taxes"));
        // Bodies are compared as text, so key order and number form count too: the whole rate 15
        // is written as 15.0.
        QCOMPARE(sent[2].body, std::string(R"({"name":"VAT","rate":15.0,"isDefault":true})"));
        QCOMPARE(sent[3].method + " " + sent[3].rawPath, std::string("PUT /taxes/t%201"));
        QCOMPARE(sent[3].body, std::string(R"({"name":"Levy","rate":2.5,"isDefault":false})"));
        // The dots stay but the slash becomes %2F, so the id remains one segment and cannot climb
        // out of /taxes.
        QCOMPARE(sent[4].method + " " + sent[4].rawPath, std::string("DELETE /taxes/..%2Fx"));
        // Polls until the count reaches 0, since it may drop slightly later than the awaited calls
        // finish.
        QTRY_COMPARE(api.unfinished(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRatesAndTaxes)
#include "tst_rates_and_taxes.moc"
