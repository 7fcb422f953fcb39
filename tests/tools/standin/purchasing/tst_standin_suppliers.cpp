// The stand-in's lists for the purchasing screen: the demo suppliers (with
// the cash supplier), branches and shipments, and a supplier made on the
// spot as the quick form sends it, refused without a name.
#include "standin_case.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

class TestStandinSuppliers : public StandinCase
{
    Q_OBJECT

private Q_SLOTS:
    // Looks for what the screen depends on without fixing the number of entries, so more demo data
    // does not break it.
    void listsWhatTheScreenReads()
    {
        const Answer suppliers = m_service->get("/suppliers", m_token);
        QCOMPARE(suppliers.status, 200);
        bool cash = false;
        const bj::value list = suppliers.json();
        for (const bj::value &v : list.as_array())
            cash = cash || v.as_object().at("name") == "Cash Purchase";
        QVERIFY(cash);
        const bj::value branches = m_service->get("/branches", m_token).json();
        QVERIFY(!branches.as_array().empty());
        QCOMPARE(m_service->get("/shipments", m_token).status, 200);
        // The same list asked for without a token, which must be refused.
        QCOMPARE(m_service->get("/suppliers").status, 401);
    }

    // Bodies are raw JSON so the blanks in them stay visible. An empty phone column stands for a
    // null phone in the answer.
    void createsASupplier_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("phone");
        QTest::newRow("name and phone, trimmed") << R"({"name":" Accra Traders ","phone":" 024 5 "})" << 201 << "024 5";
        QTest::newRow("name only") << R"({"name":"Tema Wholesale"})" << 201 << QString();
        // Blanks alone count as no name once trimmed.
        QTest::newRow("a name of blanks") << R"({"name":"   "})" << 400 << QString();
    }
    void createsASupplier()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, phone);
        const Answer made = m_service->send("POST", "/suppliers", bj::parse(body.toStdString()).as_object(), m_token);
        QCOMPARE(made.status, status);
        // A refusal has no supplier to look at, so its text is compared and the row ends here.
        if (status != 201) {
            QCOMPARE(std::string(made.json().as_object().at("error").as_string()), std::string("Give the supplier a name."));
            return;
        }
        const bj::object s = made.json().as_object();
        const bj::value &p = s.at("phone");
        // Null becomes an empty QString first, as as_string() would throw on it.
        QCOMPARE(p.is_null() ? QString() : QString::fromStdString(std::string(p.as_string())), phone);
        // Listed from now on.
        bool listed = false;
        const bj::value all = m_service->get("/suppliers", m_token).json();
        // Matching by id is needed because names may repeat.
        for (const bj::value &v : all.as_array())
            listed = listed || v.as_object().at("id") == s.at("id");
        QVERIFY(listed);
    }
};

// The slots need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestStandinSuppliers)
#include "tst_standin_suppliers.moc"
