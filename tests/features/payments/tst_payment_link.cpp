// Payment links and the e-mail address ExpressPay needs: what the customer
// is sent, and what the cashier is asked.
#include "features/payments/customer_email_dialog.h"
#include "features/payments/payment_link_dialog.h"
#include "features/payments/payment_wait_dialog.h"

#include "shared/ui/form_field.h"

#include "pay_rig.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payments;
using namespace tandivo::test;
using namespace std::chrono_literals;

// Checks what leaves the till when a payment link is shared and when ExpressPay needs an e-mail
// address. The link tests start rig.shareLink(), press a button in the link dialog and compare the
// clipboard or the rig's recorded messages with an address rebuilt from the desk's intent. The
// address test runs rig.pay() and types into the e-mail dialog until it is accepted or cancelled,
// then reads the body of the started intent. Both kinds must answer the dialog before waiting for
// the flow, which stays suspended while it is open.
class TestPaymentLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "Copy" puts the address alone on the clipboard and keeps the dialog.
    void copyTakesTheAddressAlone()
    {
        PayRig rig;
        // The clipboard is shared by the whole application, so text left there earlier could
        // otherwise be mistaken for the copied link.
        QGuiApplication::clipboard()->clear();
        QCoro::Task<> flow = rig.shareLink(QStringLiteral("ama@example.com"));
        QTRY_VERIFY(rig.dialog<PaymentLinkDialog>());
        // The dialog appears only once the link exists, so the desk already holds the intent whose
        // id is read here.
        const std::string url =
            rig.server.baseUrl().toStdString() + "/checkout/" + rig.desk.intents().at(0).id;
        const QString address = QString::fromStdString(url);
        QCOMPARE(rig.label<PaymentLinkDialog>("linkNote")->text(),
                 QStringLiteral("Share this secure Hubtel link with the customer:"));
        // The message on screen has the seller, the amount and the address. The copy button must
        // take only the last of these.
        QCOMPARE(rig.label<PaymentLinkDialog>("linkMessage")->text(),
                 QStringLiteral("Ama & Sons: please pay GHS 40.00 securely here:\n") + address);
        QVERIFY(rig.click<PaymentLinkDialog>("copyLink"));
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        QCOMPARE(rig.snackText(), QStringLiteral("Link copied"));
        QVERIFY(rig.dialog<PaymentLinkDialog>());
        // Copying leaves the dialog open, so the flow needs this press to finish.
        QVERIFY(rig.click<PaymentLinkDialog>("closeLink"));
        wait(std::move(flow));
        // The link is not watched.
        QCOMPARE(rig.server.countOf("GET", "/hubtel/status"), 0);
        QVERIFY(!rig.dialog<PaymentWaitDialog>());
        QVERIFY(rig.devices.launcher.opened.isEmpty());
        QVERIFY(rig.sent.isEmpty());
        const boost::json::object body = rig.desk.intents().at(0).body;
        // The order id and the invoice number given to shareLink() arrive as separate fields, the
        // number as the description.
        QCOMPARE(body.at("salesOrderId").as_string(), "so-7");
        QCOMPARE(body.at("description").as_string(), "INV-7");
    }

    // What each send button hands to the messaging dialogs.
    void sendButtons_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<bool>("emailOffered");
        QTest::newRow("hubtel with e-mail") << "hubtel" << std::optional<QString>("ama@example.com") << true;
        // An address without "@" is treated like none: the e-mail button is not offered.
        QTest::newRow("hubtel, e-mail without @")
            << "hubtel" << std::optional<QString>("ama.example.com") << false;
        QTest::newRow("hubtel, no e-mail") << "hubtel" << std::optional<QString>() << false;
        QTest::newRow("expresspay") << "expresspay" << std::optional<QString>("ama@example.com") << true;
    }

    void sendButtons()
    {
        QFETCH(QString, provider);
        QFETCH(std::optional<QString>, email);
        QFETCH(bool, emailOffered);
        // Pressing a send button ends the flow, so each button gets its own rig and its own link.
        for (const char *button : {"sendWhatsapp", "sendEmail"}) {
            // Converting to std::string compares the characters; two plain pointers would compare
            // addresses.
            if (!emailOffered && button == std::string("sendEmail"))
                continue;
            PayRig rig;
            rig.desk.setProvider(provider.toStdString());
            QCoro::Task<> flow = rig.shareLink(email);
            QTRY_VERIFY(rig.dialog<PaymentLinkDialog>());
            // findChild also finds hidden widgets, so a null result means that the button was
            // never created.
            QCOMPARE(rig.part<PaymentLinkDialog>("sendEmail") != nullptr, emailOffered);
            const QString address = rig.server.baseUrl() + QStringLiteral("/checkout/") +
                                    QString::fromStdString(rig.desk.intents().at(0).id);
            const QString message =
                QStringLiteral("Ama & Sons: please pay GHS 40.00 securely here:\n") + address;
            QVERIFY(rig.click<PaymentLinkDialog>(button));
            wait(std::move(flow));
            // Exactly one recorder was called, once.
            QCOMPARE(rig.sent.size(), 1);
            const PayRig::Sent &s = rig.sent[0];
            QCOMPARE(s.text, message);
            if (s.channel == QLatin1String("whatsapp")) {
                // The phone number is handed over as it was given, spaces included.
                QCOMPARE(s.to, QStringLiteral("024 123 4567"));
            } else {
                QCOMPARE(s.channel, QStringLiteral("email"));
                QCOMPARE(s.to, QStringLiteral("ama@example.com"));
                QCOMPARE(s.subject, QStringLiteral("Payment link from Ama & Sons"));
                // The HTML version holds the address twice, as the link target and as its visible
                // text, so it can still be read where links are not clickable.
                QCOMPARE(s.html,
                         QStringLiteral("<p>Please pay <b>GHS 40.00</b> securely here:</p><p><a href=\"") +
                             address + QStringLiteral("\">") + address + QStringLiteral("</a></p>"));
            }
        }
    }

    // Without the messaging dialogs wired in, only "Copy" is offered.
    void noSendersOnlyCopy()
    {
        // The false keeps LinkSenders out of the scope, which is how the dialog comes to have no
        // senders. The e-mail address below is valid, so it cannot be the reason for the missing
        // button.
        PayRig rig(20ms, false);
        QCoro::Task<> flow = rig.shareLink(QStringLiteral("ama@example.com"));
        QTRY_VERIFY(rig.dialog<PaymentLinkDialog>());
        QVERIFY(!rig.part<PaymentLinkDialog>("sendWhatsapp"));
        QVERIFY(!rig.part<PaymentLinkDialog>("sendEmail"));
        QVERIFY(rig.part<PaymentLinkDialog>("copyLink"));
        // Closing through reject(), as Escape does, must also end the flow.
        rig.dialog<PaymentLinkDialog>()->reject();
        wait(std::move(flow));
    }

    // ExpressPay asks for an address when the customer has none with "@".
    void emailPrompt_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        // Entries are used in order, one per round of the loop. In the last row "kofi" is refused
        // for lack of "@" and the next round presses cancel.
        QTest::addColumn<QStringList>("typed"); // each one confirmed in turn; "cancel" cancels
        QTest::addColumn<QString>("sent");      // "" when nothing is started
        QTest::newRow("stored, never asked")
            << std::optional<QString>("ama@example.com") << QStringList() << "ama@example.com";
        QTest::newRow("none, typed with spaces")
            << std::optional<QString>() << QStringList{"  kofi@example.com  "} << "kofi@example.com";
        // The unusable address is put into the field for correction rather than dropped.
        QTest::newRow("stored without @ is prefilled and fixed")
            << std::optional<QString>("kofi.example.com") << QStringList{"kofi@example.com"}
            << "kofi@example.com";
        QTest::newRow("without @ refused, then fixed")
            << std::optional<QString>() << QStringList{"kofi.example.com", "kofi@example.com"}
            << "kofi@example.com";
        QTest::newRow("cancelled") << std::optional<QString>() << QStringList{"kofi", "cancel"} << "";
    }

    void emailPrompt()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QStringList, typed);
        QFETCH(QString, sent);
        PayRig rig;
        rig.desk.setProvider("expresspay");
        // The very first status check approves, so a started payment ends without further clicks.
        rig.desk.setScript({.pending = 0});
        QCoro::Task<> flow = rig.pay(stored, std::nullopt, QString());
        // A refused entry leaves the dialog open, so the next round finds it again and types over
        // the old text.
        for (qsizetype i = 0; i < typed.size(); ++i) {
            QTRY_VERIFY(rig.dialog<CustomerEmailDialog>());
            auto *edit = rig.edit<CustomerEmailDialog>("customerEmail");
            // Only the first round sees the stored value; later the field holds what was typed
            // before.
            if (i == 0)
                QCOMPARE(edit->text(), stored.value_or(QString()));
            if (typed[i] == QLatin1String("cancel")) {
                QVERIFY(rig.click<CustomerEmailDialog>("cancelEmail"));
                break;
            }
            edit->setText(typed[i]);
            QVERIFY(rig.click<CustomerEmailDialog>("continueEmail"));
            if (!typed[i].contains(QLatin1Char('@'))) {
                // Refused with a message; the dialog stays.
                QVERIFY(rig.dialog<CustomerEmailDialog>());
                QCOMPARE(rig.field<CustomerEmailDialog>("customerEmailField")->error(),
                         std::optional<QString>(QStringLiteral("Enter a valid email address.")));
            }
        }
        if (typed.isEmpty())
            QVERIFY(!rig.dialog<CustomerEmailDialog>());
        wait(std::move(flow));
        const std::vector<PaymentDesk::Intent> intents = rig.desk.intents();
        // Cancelling the address dialog has to end the flow before any payment is started at the
        // service.
        if (sent.isEmpty()) {
            QVERIFY(intents.empty());
            QCOMPARE(rig.paid, 0);
            return;
        }
        QCOMPARE(intents.size(), size_t(1));
        const boost::json::object &body = intents[0].body;
        QCOMPARE(body.at("email").as_string(), sent.toStdString());
        // No name was given, so the first name becomes "Customer" and the last name ".".
        QCOMPARE(body.at("firstname").as_string(), "Customer");
        QCOMPARE(body.at("lastname").as_string(), ".");
        QCOMPARE(body.at("phonenumber").as_string(), "");
        QCOMPARE(rig.paid, 1);
    }
};

QTEST_MAIN(TestPaymentLink)
#include "tst_payment_link.moc"
