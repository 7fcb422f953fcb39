// The stand-in's diary and phone directory as the built service answers
// them: entries kept as sent, ticked with {"done"} alone and edited without
// losing their tick; contacts searched by name, phone and company; what
// cannot be kept refused.

#include "standin_case.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QUrl>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Gives a JSON null when no entry has the id, which is how the test below recognises a deleted
// entry. The match is returned by value, so the list may be a temporary.
bj::value byId(const bj::value &list, const bj::value &id)
{
    for (const bj::value &v : list.as_array())
        if (v.at("id") == id)
            return v;
    return nullptr;
}

// Keeps the order of the reply. The tests compare the whole list, so an extra contact or another
// order fails them.
std::vector<std::string> namesOf(const bj::value &list)
{
    std::vector<std::string> names;
    for (const bj::value &v : list.as_array())
        names.emplace_back(v.at("name").as_string());
    return names;
}

} // namespace

// The running service and the token sent with each request come from StandinCase, as m_service and
// m_token.
class TestStandinDiary : public StandinCase
{
    Q_OBJECT

private Q_SLOTS:
    // One entry goes through its whole life: made, ticked, edited, read back, deleted. The tick
    // and the edit are separate PUT requests to the same address, told apart only by the fields
    // they carry.
    void entriesKeptTickedEditedDeleted()
    {
        StandinProcess &s = *m_service;
        const bj::object sent{{"title", "Call the bank"},
                              {"notes", ""},
                              {"date", "2026-03-05T00:00:00.000"},
                              {"priority", "high"}};
        const Answer made = s.send("POST", "/diary", sent, m_token);
        QCOMPARE(made.status, 201);
        const bj::value id = made.json().at("id");
        QCOMPARE(s.send("PUT", "/diary/" + std::string(id.as_string()), bj::object{{"done", true}}, m_token).status,
                 200);
        // A copy of what was first sent, so it has no "done" field. The entry must still be ticked
        // afterwards, which means that a field left out of an edit is kept and not reset.
        bj::object edited = sent;
        edited["title"] = "Call the bank again";
        // An explicit null clears the date; leaving the field out would not test that.
        edited["date"] = nullptr;
        QCOMPARE(s.send("PUT", "/diary/" + std::string(id.as_string()), edited, m_token).status, 200);
        const bj::value entry = byId(s.get("/diary", m_token).json(), id);
        QCOMPARE(entry.at("title"), bj::value("Call the bank again"));
        QVERIFY(entry.at("date").is_null());
        QCOMPARE(entry.at("done"), bj::value(true));
        QCOMPARE(entry.at("priority"), bj::value("high"));
        QCOMPARE(s.del("/diary/" + std::string(id.as_string()), m_token).status, 204);
        QVERIFY(byId(s.get("/diary", m_token).json(), id).is_null());
        // Deleting twice is not silently accepted: the second request finds nothing and gets 404.
        QCOMPARE(s.del("/diary/" + std::string(id.as_string()), m_token).status, 404);
    }

    // Each row breaks one field and keeps the others acceptable. The null date in two of them is
    // not the fault, since an edit with a null date is accepted above.
    void entriesRefused_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("blank title") << R"({"title":"  ","date":null,"priority":"low"})";
        QTest::newRow("unreadable date") << R"({"title":"A","date":"soon","priority":"low"})";
        QTest::newRow("unknown priority") << R"({"title":"A","date":null,"priority":"urgent"})";
    }
    void entriesRefused()
    {
        QFETCH(QString, body);
        const Answer refused = m_service->sendText("POST", "/diary", body.toStdString(), m_token);
        QCOMPARE(refused.status, 400);
    }

    // Searched in name, company and phone (blanks ignored), in any case.
    void contactsSearched_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("name, any case") << "AMA" << QStringList{"Ama Owusu"};
        QTest::newRow("company") << "gcb" << QStringList{"Kwame Boateng"};
        // This and the next row test the blanks from both sides: a number typed without any, and
        // part of a number typed with one.
        QTest::newRow("phone without blanks") << "0205550192" << QStringList{"Kwame Boateng"};
        QTest::newRow("phone with blanks") << "24 123" << QStringList{"Ama Owusu"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void contactsSearched()
    {
        QFETCH(QString, q);
        QFETCH(QStringList, names);
        // The query goes into the address, where a raw blank is not allowed: "24 123" is sent as
        // "24%20123".
        const std::string query = QUrl::toPercentEncoding(q).toStdString();
        // QCOMPARE needs the same type on both sides, so the expected names are converted to match
        // what namesOf returns.
        std::vector<std::string> expected;
        for (const QString &n : names)
            expected.push_back(n.toStdString());
        QCOMPARE(namesOf(m_service->get("/contacts?q=" + query, m_token).json()), expected);
    }

    void contactsKeptAndEdited()
    {
        StandinProcess &s = *m_service;
        const Answer made =
            s.send("POST", "/contacts", bj::object{{"name", " Yaw "}, {"category", "Landlord"}}, m_token);
        QCOMPARE(made.status, 201);
        const std::string id(made.json().at("id").as_string());
        // The name was sent as " Yaw " and comes back trimmed. A field that was not sent, such as
        // "altPhone", comes back as an empty string and not as null.
        QCOMPARE(made.json().at("name"), bj::value("Yaw"));
        QCOMPARE(made.json().at("category"), bj::value("Landlord"));
        QCOMPARE(made.json().at("altPhone"), bj::value(""));
        QCOMPARE(s.send("PUT", "/contacts/" + id, bj::object{{"name", "Yaw Darko"}, {"phone", "050"}}, m_token).status,
                 200);
        // "darko" occurs only in the edited name, so finding the contact shows that the search
        // works on the new value.
        QCOMPARE(namesOf(s.get("/contacts?q=darko", m_token).json()), std::vector<std::string>{"Yaw Darko"});
        QCOMPARE(s.send("POST", "/contacts", bj::object{{"name", "  "}}, m_token).status, 400);
        QCOMPARE(s.send("PUT", "/contacts/nobody", bj::object{{"name", "X"}}, m_token).status, 404);
        QCOMPARE(s.del("/contacts/" + id, m_token).status, 204);
    }
};

QTEST_MAIN(TestStandinDiary)
#include "tst_standin_diary.moc"
