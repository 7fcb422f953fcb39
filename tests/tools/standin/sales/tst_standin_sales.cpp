// The stand-in's sales documents: a document posted twice under one
// "clientUuid", or posted and then uploaded, is kept once; what it refuses;
// a quotation edited in place; a correction that marks the old document,
// keeps each line's variant and asks a reason.
#include "standin_process.h"

#include "core/json_writer.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <map>
#include <set>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

// The tests run against one service process started in initTestCase, so what one test records is
// still there for the next. They stay apart by using different "clientUuid" values. A new test
// needs values not used here yet, otherwise its post is answered with a document that is already
// kept.
class TestStandinSales : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Made in initTestCase from the path of m_dir. Members are destroyed in reverse order of
    // declaration, so this one goes before the directory and must stay declared after it.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_token;
    bj::object m_product; // a product with variants
    // The id of the first customer the service lists; document() puts it into each body.
    std::string m_customerId;

    // Builds a body with one line of 2 x 10, without discount or tax, so the total is 20. The
    // tests choose "paid" against that: 5 leaves a balance, 20 settles it and 21 is too much.
    // Change the quantity or the price here and the expected totals and statuses below change too.
    bj::object document(const std::string &type, const std::string &uuid, double paid)
    {
        // at(0) throws when the product has no variants, which is why initTestCase looks for one
        // that has some.
        bj::object variant = m_product.at("variants").as_array().at(0).as_object();
        bj::object body{{"type", type},
                        {"branchId", nullptr},
                        {"customerId", m_customerId},
                        {"lines", bj::array{bj::object{{"productId", m_product.at("id")},
                                                       {"description", m_product.at("name")},
                                                       {"quantity", 2},
                                                       {"unitPrice", 10},
                                                       {"discountPct", 0},
                                                       {"taxRate", 0},
                                                       {"variantId", variant.at("id")}}}},
                        {"amountPaid", paid}};
        // A method is named only when money is paid; with 0 the member is left out.
        if (paid > 0)
            body["method"] = "cash";
        // An empty uuid leaves the member out instead of sending an empty text. The refusal of a
        // document without one depends on this, and so do the edit and the corrections, which name
        // their document by id in the path.
        if (!uuid.empty())
            body["clientUuid"] = uuid;
        return body;
    }

    // Counts the matches in the list of synced documents, so a test sees what was really recorded
    // and not only what a reply said. A result of 2 would mean that a repeat was stored as a
    // second document.
    size_t keptDocuments(const std::string &uuid)
    {
        // The parsed reply is held in a local because the loop walks a reference into it.
        const bj::value docs = m_service->get("/sync/documents?entity=sales_order", m_token).json();
        size_t n = 0;
        // The comparison is a bool and adds 1 for a match. as_string() throws if a listed document
        // has no text in "clientUuid".
        for (const bj::value &d : docs.at("documents").as_array())
            n += d.at("clientUuid").as_string() == uuid;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_token = m_service->signIn(kDemoAdmin);
        // Takes the first product with variants, as document() reads the variant at index 0. The
        // object is copied into the member, so it outlives this reply.
        const bj::value products = m_service->get("/products", m_token).json();
        for (const bj::value &p : products.as_array()) {
            if (!p.at("variants").as_array().empty()) {
                m_product = p.as_object();
                break;
            }
        }
        // Without such a product nothing below can be built. A failure in initTestCase makes Qt
        // Test leave out the test functions.
        QVERIFY(!m_product.empty());
        m_customerId = m_service->get("/customers", m_token).json().as_array().at(0).at("id").as_string();
    }
    // Runs once, after the last test, because the tests share the service; a result other than 0
    // from stop() fails the run.
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // Sends the same document by both routes in both orders: post, post, upload for "uuid-a", then
    // upload, post for "uuid-b". The count after each sequence must be 1.
    void keptOncePerClientUuid()
    {
        const Answer first =
            m_service->send("POST", "/sales-orders", document("INVOICE", "uuid-a", 5), m_token);
        QCOMPARE(first.status, 201);
        const bj::object made = first.json().as_object();
        // 5 of 20 is paid, so the document is partly paid.
        QCOMPARE(made.at("status").as_string(), "PARTIAL");
        // as_double() throws for a number that was read as an integer, so this also fixes how the
        // total is written. The checks that use to_number<double>() accept either kind.
        QCOMPARE(made.at("total").as_double(), 20.0);
        QCOMPARE(made.at("lines").as_array().at(0).at("variantId"), m_product.at("variants").at(0).at("id"));
        // The reply was lost and the post sent again: the same document.
        const Answer again =
            m_service->send("POST", "/sales-orders", document("INVOICE", "uuid-a", 5), m_token);
        // 201 stands for a document made by this request, 200 for one that was already kept; the
        // equal ids show that it is the same record.
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().at("id"), made.at("id"));
        // The queued copy uploaded later: a duplicate.
        const bj::array upload{bj::object{
            {"entity", "sales_order"}, {"deviceId", "d1"}, {"payload", document("INVOICE", "uuid-a", 5)}}};
        const Answer pushed = m_service->send("POST", "/sync/push", upload, m_token);
        // The upload answers with one result per item, so index 0 belongs to the single document
        // sent.
        QCOMPARE(pushed.json().at("results").at(0).at("status").as_string(), "duplicate-skipped");
        QCOMPARE(keptDocuments("uuid-a"), size_t(1));

        // Uploaded first, then posted: still one, the record the upload made.
        const bj::array early{bj::object{
            {"entity", "sales_order"}, {"deviceId", "d1"}, {"payload", document("LAYBY", "uuid-b", 4)}}};
        QCOMPARE(m_service->send("POST", "/sync/push", early, m_token)
                     .json()
                     .at("results")
                     .at(0)
                     .at("status")
                     .as_string(),
                 "applied");
        const Answer late = m_service->send("POST", "/sales-orders", document("LAYBY", "uuid-b", 4), m_token);
        // The upload has already made the record, so even the first post of this UUID gets 200 and
        // not 201.
        QCOMPARE(late.status, 200);
        QCOMPARE(late.json().at("orderNo").as_string().subview(0, 4), "LAY-");
        QCOMPARE(keptDocuments("uuid-b"), size_t(1));
    }

    // A number is given once, in one form per kind, also after a quotation
    // was converted; a line's total is before tax, as in every document.
    void numbersAndLineTotals()
    {
        // The line is 2 x 10 at 15 % tax: "lineTotal" stays 20 and the tax of 3 appears only in
        // "taxTotal". A line total of 23 would mean that tax had been added to it.
        bj::object taxed = document("QUOTATION", "uuid-n1", 0);
        taxed["lines"].as_array().at(0).as_object()["taxRate"] = 15;
        const bj::object first = m_service->send("POST", "/sales-orders", taxed, m_token).json().as_object();
        QCOMPARE(first.at("lines").as_array().at(0).at("lineTotal").to_number<double>(), 20.0);
        QCOMPARE(first.at("taxTotal").to_number<double>(), 3.0);
        const std::string firstNo(first.at("orderNo").as_string());
        // The conversion comes between the two quotations on purpose. If the next number were
        // worked out from the quotations still listed, the converted one would be missing and its
        // number could be given out again.
        QCOMPARE(m_service
                     ->send("POST", "/sales-orders/" + std::string(first.at("id").as_string()) + "/convert-to-invoice",
                            bj::object{}, m_token)
                     .status,
                 200);
        const bj::object second =
            m_service->send("POST", "/sales-orders", document("QUOTATION", "uuid-n2", 0), m_token).json().as_object();
        QVERIFY(std::string(second.at("orderNo").as_string()) != firstNo);

        // Every number, of every way a document is made, in its kind's one form.
        m_service->send("POST", "/sales-orders", document("INVOICE", "uuid-n3", 20), m_token);
        m_service->send("POST", "/sales-orders", document("LAYBY", "uuid-n4", 5), m_token);
        // Four digits are the least, not the most, so the form still holds after 9999. The map is
        // keyed by document type, and at() below throws for a type without an entry, so a new kind
        // of document needs its form added here.
        const std::map<std::string, QRegularExpression> forms{
            {"INVOICE", QRegularExpression(QStringLiteral("^INV-\\d{4,}$"))},
            {"QUOTATION", QRegularExpression(QStringLiteral("^QUO-\\d{4,}$"))},
            {"LAYBY", QRegularExpression(QStringLiteral("^LAY-\\d{4,}$"))},
            {"REFUND", QRegularExpression(QStringLiteral("^RF-\\d{4,}$"))}};
        // One set serves all the kinds, so a number may not appear twice anywhere in the list.
        std::set<std::string> seen;
        // The list also holds documents that this test did not make, and they have to meet the
        // same rules.
        const bj::value all = m_service->get("/sales-orders", m_token).json();
        for (const bj::value &d : all.as_array()) {
            const std::string no(d.at("orderNo").as_string());
            const QString text = QString::fromStdString(no);
            QVERIFY2(forms.at(std::string(d.at("type").as_string())).match(text).hasMatch(), qPrintable(text));
            // insert() reports false in "second" when the number is already in the set; the
            // message then names that number.
            QVERIFY2(seen.insert(no).second, qPrintable(text));
        }
    }

    void refusals()
    {
        // The empty uuid leaves "clientUuid" out, so a retry of this post could not be recognised;
        // it is refused even though the rest of the body is valid.
        QCOMPARE(m_service->send("POST", "/sales-orders", document("INVOICE", "", 0), m_token).status, 400);
        bj::object noLines = document("INVOICE", "uuid-c", 0);
        noLines["lines"] = bj::array();
        QCOMPARE(m_service->send("POST", "/sales-orders", noLines, m_token).status, 400);
        // 21 is paid against a total of 20.
        QCOMPARE(m_service->send("POST", "/sales-orders", document("INVOICE", "uuid-d", 21), m_token).status,
                 400);
        // A price the records cannot keep is refused, never stored as 0.
        bj::object huge = document("INVOICE", "uuid-e", 0);
        // 1e20 is an ordinary finite double, so it reads without trouble and has to be caught by
        // the limit of 1e15.
        huge["lines"].as_array().at(0).as_object()["unitPrice"] = 1e20;
        const Answer tooLarge = m_service->send("POST", "/sales-orders", huge, m_token);
        QCOMPARE(tooLarge.status, 400);
        QCOMPARE(QString::fromStdString(std::string(tooLarge.json().at("error").as_string())),
                 QStringLiteral("\"unitPrice\" must be a number up to 1e15."));
        // The counts are unsigned, so a sum of 0 means that each of them is 0.
        QCOMPARE(keptDocuments("uuid-c") + keptDocuments("uuid-d") + keptDocuments("uuid-e"), size_t(0));
    }

    // Values no record can hold are refused with a reason whichever way they
    // come; an upload refuses only the document that holds one.
    void impossibleValuesAreRefused_data()
    {
        QTest::addColumn<QString>("member"); // "lines.0.unitPrice": a member of the line
        // Raw JSON text that goes into the body as it stands, which is why the rows for texts
        // carry their own quotes.
        QTest::addColumn<QByteArray>("value");
        // An empty text means that any reason will do; the status is checked all the same.
        QTest::addColumn<QString>("error");
        const QString tooLarge = QStringLiteral("\"%1\" must be a number up to 1e15.");
        const QString uuidRule =
            QStringLiteral("\"clientUuid\" must be letters, digits and dashes, at most 64.");
        QTest::newRow("negative price") << "lines.0.unitPrice" << QByteArray("-10")
                                        << QStringLiteral("\"unitPrice\" cannot be negative.");
        QTest::newRow("negative amount paid") << "amountPaid" << QByteArray("-5")
                                              << QStringLiteral("\"amountPaid\" cannot be negative.");
        QTest::newRow("negative split") << "splits.0.amount" << QByteArray("-20")
                                        << QStringLiteral("\"amount\" cannot be negative.");
        // Still a finite double, so the limit has to refuse it and not the JSON reader.
        QTest::newRow("1e308 paid") << "amountPaid" << QByteArray("1e308") << tooLarge.arg("amountPaid");
        // The limit goes by the size of the number whatever its sign, and here the reason given is
        // the size.
        QTest::newRow("-1e308 quantity") << "lines.0.quantity" << QByteArray("-1e308")
                                         << tooLarge.arg("quantity");
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. Boost.JSON
        // keeps such a number as a kind of its own, so a check that looks only at int64 and double
        // would miss it.
        QTest::newRow("beyond 64 bits") << "lines.0.quantity" << QByteArray("18446744073709551615")
                                        << tooLarge.arg("quantity");
        // Too large for a double. Whether the reader or a later check refuses it is left open, so
        // no wording is expected.
        QTest::newRow("not finite") << "amountPaid" << QByteArray("1e999") << QString();
        QTest::newRow("path-like clientUuid") << "clientUuid" << QByteArray("\"../../etc/passwd\"") << uuidRule;
        // 65 characters are one more than the rule allows.
        QTest::newRow("over-long clientUuid") << "clientUuid" << ("\"" + QByteArray(65, 'a') + "\"") << uuidRule;
        // The digits would be allowed characters, but without quotes this is a number and not a
        // text.
        QTest::newRow("clientUuid not a text") << "clientUuid" << QByteArray("12") << uuidRule;
        // 10 << 20 is 10485760 bytes, ten times the limit of 1 MiB.
        QTest::newRow("10 MB name") << "lines.0.description" << ("\"" + QByteArray(10 << 20, 'n') + "\"")
                                    << QStringLiteral("\"description\" is longer than 1 MiB.");
        // The rows send the characters as JSON escapes, so the body is valid JSON and the control
        // character exists only once it has been read. U+0085 takes two bytes in UTF-8, both above
        // 0x7F, so a check for bytes below 0x20 alone would let it pass.
        const QString control = QStringLiteral("\"%1\" cannot hold control characters.");
        QTest::newRow("BEL in a name")
            << "lines.0.name" << QByteArray("\"Ama\\u0007\"") << control.arg("name");
        QTest::newRow("NUL in a name")
            << "customerName" << QByteArray("\"Ama\\u0000Mensah\"") << control.arg("customerName");
        QTest::newRow("C1 control in a name")
            << "lines.0.name" << QByteArray("\"Ama\\u0085\"") << control.arg("name");
    }
    // Builds a valid document, puts a marker where the value belongs, writes the body as text and
    // swaps the marker for the raw value. The same text then goes through both routes, the post
    // and the upload, and must get the same reason from both.
    void impossibleValuesAreRefused()
    {
        QFETCH(QString, member);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        // Static, so it counts on over the data rows and each row has a UUID of its own; a
        // document kept in one row cannot upset the counts of another.
        static int n = 0;
        const std::string uuid = "uuid-v" + std::to_string(++n);
        bj::object body = document("INVOICE", uuid, 20);
        body["splits"] = bj::array{bj::object{{"method", "Cash"}, {"amount", 20}}};
        // Put the value in place, as text, so that what JSON cannot hold in a double arrives as sent.
        const std::string marker = "\"@value@\"";
        // "lines.0.unitPrice" gives three parts: the loop runs once, for i = 0, and moves to the
        // object at index 0 of "lines", and the last part names the member. "amountPaid" gives one
        // part, so the loop does not run and the parent stays the body.
        const QStringList path = member.split(QLatin1Char('.'));
        bj::object *parent = &body;
        for (int i = 0; i + 2 < path.size(); i += 2)
            parent = &(*parent)[path[i].toStdString()].as_array().at(path[i + 1].toInt()).as_object();
        (*parent)[path.last().toStdString()] = "@value@";
        std::string text = tandivo::json::writeJson(body);
        // The marker includes its quotes, so they go with it and a number arrives as a number.
        // replace() throws if the marker is not found.
        text.replace(text.find(marker), marker.size(), value.toStdString());

        const Answer posted = m_service->sendText("POST", "/sales-orders", text, m_token);
        QCOMPARE(posted.status, 400);
        // Kept for the upload below, which has to give the same reason.
        const std::string said = std::string(posted.json().at("error").as_string());
        if (!error.isEmpty())
            QCOMPARE(QString::fromStdString(said), error);
        QCOMPARE(keptDocuments(uuid), size_t(0));

        // In an upload beside a sound document: that one is applied, this one refused.
        const std::string sound = uuid + "-ok";
        // Joined as text for the same reason as above: 1e999 would not survive being parsed and
        // written again. The bad document comes first, so its refusal is seen not to stop the one
        // after it.
        const std::string batch = "[{\"entity\":\"sales_order\",\"deviceId\":\"d1\",\"payload\":" + text +
                                  "},{\"entity\":\"sales_order\",\"deviceId\":\"d1\",\"payload\":" +
                                  tandivo::json::writeJson(document("INVOICE", sound, 20)) + "}]";
        const Answer pushed = m_service->sendText("POST", "/sync/push", batch, m_token);
        // Only the row without an expected error may end here.
        if (error.isEmpty() && pushed.status == 400)
            return; // a number JSON readers cannot hold: the batch cannot be read at all
        // The upload as a whole succeeds; a refusal is reported in the result of its own document,
        // in the order sent.
        QCOMPARE(pushed.status, 200);
        const bj::array results = pushed.json().at("results").as_array();
        QCOMPARE(results.size(), size_t(2));
        QCOMPARE(results.at(0).at("status").as_string(), "rejected");
        QCOMPARE(std::string(results.at(0).at("error").as_string()), said);
        QCOMPARE(results.at(1).at("status").as_string(), "applied");
        QCOMPARE(keptDocuments(uuid), size_t(0));
        QCOMPARE(keptDocuments(sound), size_t(1));
    }

    void quotationEditedAndInvoiceCorrected()
    {
        const bj::object quote =
            m_service->send("POST", "/sales-orders", document("QUOTATION", "uuid-q", 0), m_token)
                .json()
                .as_object();
        const std::string quoteId(quote.at("id").as_string());
        // No "clientUuid" is sent, as the path already names the quotation.
        bj::object edit = document("QUOTATION", "", 0);
        edit["lines"].as_array().at(0).as_object()["quantity"] = 3;
        const Answer edited = m_service->send("PUT", "/sales-orders/" + quoteId, edit, m_token);
        QCOMPARE(edited.status, 200);
        // The edit changes the total to 3 x 10 = 30 but must not use up a new number.
        QCOMPARE(edited.json().at("orderNo"), quote.at("orderNo"));
        QCOMPARE(edited.json().at("total").as_double(), 30.0);
        // A full reason is given so that the 400 can only come from the document being a
        // quotation; a poor reason gets 422 below.
        edit["reason"] = "a quotation is edited";
        QCOMPARE(m_service->send("POST", "/sales-orders/" + quoteId + "/correct", edit, m_token).status, 400);

        const bj::object invoice =
            m_service->send("POST", "/sales-orders", document("INVOICE", "uuid-i", 20), m_token)
                .json()
                .as_object();
        const std::string id(invoice.at("id").as_string());
        bj::object correction = document("INVOICE", "", 20);
        // Four characters with the blanks but two without them: padding must not make a reason
        // long enough.
        correction["reason"] = " ab ";
        QCOMPARE(m_service->send("POST", "/sales-orders/" + id + "/correct", correction, m_token).status,
                 422);
        correction["reason"] = "price entered with an extra zero";
        const Answer issued =
            m_service->send("POST", "/sales-orders/" + id + "/correct", correction, m_token);
        // A correction is a new document, hence 201. It points back through "correctionOf", while
        // the old one stays readable under its own id with a new status.
        QCOMPARE(issued.status, 201);
        QCOMPARE(issued.json().at("correctionOf").as_string(), id);
        QCOMPARE(issued.json().at("lines").at(0).at("variantId"), m_product.at("variants").at(0).at("id"));
        QCOMPARE(m_service->get("/sales-orders/" + id, m_token).json().at("status").as_string(), "CORRECTED");
        // The same valid body is refused the second time because the invoice is now CORRECTED; a
        // further correction would leave two documents replacing one.
        QCOMPARE(m_service->send("POST", "/sales-orders/" + id + "/correct", correction, m_token).status,
                 409);
    }
};

// Runs with a QCoreApplication, as no test here needs a GUI. The include below brings in the moc
// output, needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStandinSales)
#include "tst_standin_sales.moc"
