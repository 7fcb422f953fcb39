// The WhatsApp and e-mail dialogs driven as a user would, against the
// in-process stand-in service: what is sent, what the caller's window says,
// and a window closed while a send hangs.
#include "confirm_answer.h"
#include "device_rig.h"
#include "features/messaging/messaging.h"
#include "services/messaging/messaging_service.h"
#include "services/scope/app_scope.h"
#include "shared/snack_bar.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include "data/remote/api_client.h"

#include <boost/json.hpp>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

const std::string kSent = R"({"id":"msg-1","status":"sent"})";

// Holds what one dialog test needs: the service, the client, the recorded devices, the scope and
// the caller's window. Member order matters, because api takes the server's address and scope
// keeps to objects declared above it; destruction runs the other way. The helpers look widgets up
// by object name at each call, so they give null or an empty value once a dialog or the window has
// gone.
struct Rig
{
    TestHome home;
    StandinServer server;
    ApiClient api{server.baseUrl()};
    DeviceRig devices;
    AppScope scope{AppScope::Objects{.api = &api, .devices = &devices.devices}, AppScope::Makers{}};
    // Held by pointer so that a test can destroy the window early, as
    // windowClosedWhileTheSendHangs does, while the client and server live on.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    explicit Rig(int width = 1366)
    {
        api.setTimeout(3s);
        // The dialogs are handed only the scope, so the messaging service has to be provided
        // there, built on the scope's own client.
        scope.provide<MessagingService>(
            [](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
        server.reply("POST", "/messaging/whatsapp", Reply::json(kSent));
        server.reply("POST", "/messaging/email", Reply::json(kSent));
        // Sized before any dialog opens, since the dialog's width depends on the window's.
        window->resize(width, 768);
        window->show();
    }
    // Lets a hung send end before the client goes, so its coroutine is not left behind.
    ~Rig()
    {
        // The members are still alive in this body, so the wait below can run the event loop until
        // the client has no unfinished request. Without the release, a hung send would have to run
        // into the 3 s timeout first.
        server.releaseHung();
        if (!QTest::qWaitFor([this] { return api.unfinished() == 0; }))
            qWarning("a request was still under way when the test ended");
    }

    QDialog *dialog(const char *name) const
    {
        return window ? window->findChild<QDialog *>(QLatin1String(name)) : nullptr;
    }
    // Gives null if the dialog is gone, or if no child has both this name and this type. Most
    // callers use the result at once, so a renamed widget crashes the test instead of failing a
    // check.
    template <typename T> T *in(const char *dialogName, const char *name) const
    {
        QDialog *d = dialog(dialogName);
        return d ? d->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // The snack bar's text in the window, "" when none shows.
    QString snack() const
    {
        SnackBar *s = window ? SnackBar::current(window.get()) : nullptr;
        return s ? s->text() : QString();
    }
    // The most recent request to the path, or an empty object if there was none; str() then reads
    // "(none)" from it, and the comparison fails with a clear value.
    boost::json::object lastBody(const char *path) const
    {
        const auto sent = server.requestsTo("POST", path);
        return sent.empty() ? boost::json::object() : sent.back().json().as_object();
    }
    // Counts both paths together, so a test that expects no send also notices one that went to the
    // wrong path.
    int sends() const
    {
        return server.countOf("POST", "/messaging/whatsapp") + server.countOf("POST", "/messaging/email");
    }
};

// Unlike text() in the sending tests, this does not throw: a missing or non-string field reads as
// "(none)", which keeps it apart from a field that was sent empty.
QString str(const boost::json::object &o, const char *key)
{
    const boost::json::value *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromStdString(std::string(v->get_string()))
                               : QStringLiteral("(none)");
}

} // namespace

// Each test builds a Rig, calls a dialog function and keeps the returned task while it works the
// widgets by object name. The dialog is already up when the call returns, because a QCoro task
// runs at once until its first suspension. Pressing a button or Escape lets the task go on, and
// wait() runs the event loop until it ends. The results are then read from the server's requests,
// the recording launcher and the snack bar of the caller's window.
class TestSendDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatsappDialogIsPrefilledAndFitsTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("dialogWidth");
        QTest::newRow("wide window") << 1366 << 440;
        // The dialog gives way when the window is small: at 460 it shrinks from 440 to 380, which
        // leaves 80 of the window's width free.
        QTest::newRow("narrow window") << 460 << 380;
    }
    void whatsappDialogIsPrefilledAndFitsTheWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, dialogWidth);
        Rig rig(windowWidth);
        QCoro::Task<> open = messaging::whatsappDialog(rig.window.get(), rig.scope,
                                                       "Invoice INV-7\nTotal: GHS 5.00", "+233 24 123 4567");
        QDialog *d = rig.dialog("whatsappDialog");
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->windowTitle(), "Send by WhatsApp");
        QCOMPARE(d->width(), dialogWidth);
        QCOMPARE(rig.in<QLineEdit>("whatsappDialog", "to")->text(), "+233 24 123 4567");
        QCOMPARE(rig.in<QPlainTextEdit>("whatsappDialog", "message")->toPlainText(),
                 "Invoice INV-7\nTotal: GHS 5.00");

        // Escape is a plain cancel: the task ends, with no request, no link and no message in the
        // window.
        QTest::keyClick(d, Qt::Key_Escape);
        wait(std::move(open));
        QCOMPARE(rig.sends(), 0);
        QVERIFY(rig.devices.launcher.opened.isEmpty());
        QCOMPARE(rig.snack(), "");
    }

    void whatsappSentBySendOrEnter_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Send") << false;
        QTest::newRow("Enter in the phone field") << true;
    }
    void whatsappSentBySendOrEnter()
    {
        QFETCH(bool, byEnter);
        Rig rig;
        QCoro::Task<> open = messaging::whatsappDialog(rig.window.get(), rig.scope, "Hi & welcome", "");
        QLineEdit *to = rig.in<QLineEdit>("whatsappDialog", "to");
        // Typed with outer spaces on purpose. Both the request and the snack bar must show the
        // trimmed number.
        QTest::keyClicks(to, "  0241234567 ");
        if (byEnter)
            QTest::keyClick(to, Qt::Key_Return);
        else
            rig.in<QPushButton>("whatsappDialog", "send")->click();
        wait(std::move(open));
        // Exactly one request: a Return press must not send from the field and from the button as
        // well.
        QCOMPARE(rig.server.countOf("POST", "/messaging/whatsapp"), 1);
        const boost::json::object body = rig.lastBody("/messaging/whatsapp");
        QCOMPARE(str(body, "to"), "0241234567");
        QCOMPARE(str(body, "body"), "Hi & welcome");
        QCOMPARE(rig.snack(), "WhatsApp sent to 0241234567");
        QTRY_VERIFY(!rig.dialog("whatsappDialog")); // deleted once closed
        QVERIFY(rig.devices.launcher.opened.isEmpty());
    }

    void whatsappWithoutRecipientSendsNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Send") << "send";
        QTest::newRow("Open WhatsApp") << "openWhatsApp";
    }
    void whatsappWithoutRecipientSendsNothing()
    {
        QFETCH(QString, button);
        Rig rig;
        QCoro::Task<> open = messaging::whatsappDialog(rig.window.get(), rig.scope, "Hello", "   ");
        rig.in<QPushButton>("whatsappDialog", qPrintable(button))->click();
        // Read without waiting, because the check runs inside the click itself. The same sentence
        // goes to the snack bar and to the label in the dialog.
        QCOMPARE(rig.snack(), "Enter a recipient phone number.");
        QCOMPARE(rig.in<QLabel>("whatsappDialog", "toError")->text(), "Enter a recipient phone number.");
        // Runs the event loop for a moment, so that a request started by mistake would have time
        // to reach the server and be counted.
        test::spin(50);
        QCOMPARE(rig.sends(), 0);
        QVERIFY(rig.devices.launcher.opened.isEmpty());
        // The dialog stays with what was typed, for a number to be added.
        QVERIFY(rig.dialog("whatsappDialog")->isVisible());
        QCOMPARE(rig.in<QPlainTextEdit>("whatsappDialog", "message")->toPlainText(), "Hello");
        rig.in<QPushButton>("whatsappDialog", "cancel")->click();
        wait(std::move(open));
    }

    void openWhatsAppHandsTheLinkOn()
    {
        Rig rig;
        QCoro::Task<> open = messaging::whatsappDialog(
            rig.window.get(), rig.scope, "Pay here:\nhttps://pay.example/x?a=1&b=2", "+233 24 123 4567");
        rig.in<QPushButton>("whatsappDialog", "openWhatsApp")->click();
        // Opening the link successfully also closes the dialog, so the task ends without another
        // press.
        wait(std::move(open));
        QCOMPARE(rig.devices.launcher.opened.size(), 1);
        QCOMPARE(rig.devices.launcher.opened[0].mode, platform::UrlLauncher::Mode::External);
        // The message holds an address with its own query. Its ?, = and & have to be encoded, so
        // "a=1&b=2" becomes a%3D1%26b%3D2; otherwise b would become a second parameter of the
        // wa.me link.
        QCOMPARE(
            rig.devices.launcher.opened[0].url.toEncoded(),
            QByteArray("https://wa.me/"
                       "233241234567?text=Pay%20here%3A%0Ahttps%3A%2F%2Fpay.example%2Fx%3Fa%3D1%26b%3D2"));
        // Opening WhatsApp takes the place of sending through the service, so no request may go
        // out as well.
        QCOMPARE(rig.sends(), 0);
    }

    void whatsappThatCannotOpenSaysSo()
    {
        Rig rig;
        rig.devices.launcher.succeed = false;
        QCoro::Task<> open = messaging::whatsappDialog(rig.window.get(), rig.scope, "Hi", "0241234567");
        rig.in<QPushButton>("whatsappDialog", "openWhatsApp")->click();
        QCOMPARE(rig.snack(), "Could not open WhatsApp.");
        // A link that could not be opened leaves the dialog up, so the message is not lost and the
        // user can still press Send.
        QVERIFY(rig.dialog("whatsappDialog")->isVisible());
        rig.in<QPushButton>("whatsappDialog", "cancel")->click();
        wait(std::move(open));
    }

    void refusedWhatsappOffersOpeningIt_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("Open WhatsApp") << true;
        QTest::newRow("Close") << false;
    }
    void refusedWhatsappOffersOpeningIt()
    {
        QFETCH(bool, open);
        Rig rig;
        rig.server.reply("POST", "/messaging/whatsapp",
                         Reply::json(R"({"error":"WhatsApp is not connected."})", 400));
        QCoro::Task<> dialog =
            messaging::whatsappDialog(rig.window.get(), rig.scope, "Hi & bye", "024 123 4567");
        rig.in<QPushButton>("whatsappDialog", "send")->click();
        // The question comes up only once the refusal has arrived, so it has to be polled for
        // after the click.
        QTRY_VERIFY(test::openConfirm(rig.window.get()));
        QDialog *question = test::openConfirm(rig.window.get());
        QCOMPARE(question->findChild<QLabel *>("confirmTitle")->text(), "WhatsApp send failed");
        // The service's own reason comes first, then a blank line and the offer, so the user sees
        // why the send failed before choosing.
        QCOMPARE(question->findChild<QLabel *>("confirmMessage")->text(),
                 "WhatsApp is not connected.\n\nOpen WhatsApp to send it manually instead?");
        QCOMPARE(question->findChild<QPushButton *>("confirmAccept")->text(), "Open WhatsApp");
        QCOMPARE(question->findChild<QPushButton *>("confirmCancel")->text(), "Close");
        QVERIFY(test::answerConfirm(rig.window.get(), open));
        if (open) {
            wait(std::move(dialog));
            QCOMPARE(rig.devices.launcher.opened.size(), 1);
            // Accepting uses the number and message still in the dialog: "024 123 4567" is cut
            // down to digits for the link.
            QCOMPARE(rig.devices.launcher.opened[0].url.toEncoded(),
                     QByteArray("https://wa.me/0241234567?text=Hi%20%26%20bye"));
        } else {
            // Back at the dialog, with the message, and no link opened.
            QTRY_VERIFY(!test::openConfirm(rig.window.get()));
            QVERIFY(rig.dialog("whatsappDialog")->isVisible());
            // The button is disabled while a send runs, so it must be enabled again here or the
            // user could not retry.
            QVERIFY(rig.in<QPushButton>("whatsappDialog", "send")->isEnabled());
            QVERIFY(rig.devices.launcher.opened.isEmpty());
            rig.in<QPushButton>("whatsappDialog", "cancel")->click();
            wait(std::move(dialog));
        }
        // Holds for both answers: neither the offer nor the way back to the dialog repeats the
        // request.
        QCOMPARE(rig.server.countOf("POST", "/messaging/whatsapp"), 1);
    }

    void emailNoteEscapedInThePageAndRawInTheText()
    {
        Rig rig;
        const QString page = "<html><body><h1>Invoice</h1></body></html>";
        // The content arguments run page, subject, text, while composeEmail takes subject, note,
        // page, text. All are strings, so a mix-up would compile.
        QCoro::Task<> open =
            messaging::emailDialog(rig.window.get(), rig.scope, "ama@example.com", page,
                                   "Customer Invoice INV-7 from Kwame Mart", "Invoice INV-7");
        QDialog *d = rig.dialog("emailDialog");
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->windowTitle(), "Send by Email");
        QCOMPARE(d->width(), 440);
        QCOMPARE(rig.in<QLineEdit>("emailDialog", "to")->text(), "ama@example.com");
        QCOMPARE(rig.in<QLineEdit>("emailDialog", "subject")->text(),
                 "Customer Invoice INV-7 from Kwame Mart");
        QCOMPARE(rig.in<QPlainTextEdit>("emailDialog", "note")->toPlainText(), "");
        QCOMPARE(rig.in<QLabel>("emailDialog", "attachedNote")->text(),
                 "The document is attached in the email body.");

        QTest::keyClicks(rig.in<QPlainTextEdit>("emailDialog", "note"), "Dear <Ama> & co,");
        rig.in<QPushButton>("emailDialog", "send")->click();
        wait(std::move(open));
        const boost::json::object body = rig.lastBody("/messaging/email");
        QCOMPARE(str(body, "to"), "ama@example.com");
        QCOMPARE(str(body, "subject"), "Customer Invoice INV-7 from Kwame Mart");
        // The note goes in front of the whole page, and its <, > and & are escaped so that it
        // shows as typed and cannot alter the markup.
        QCOMPARE(
            str(body, "html"),
            "<p style=\"font-family:Arial,sans-serif;font-size:13px;white-space:pre-wrap\">Dear &lt;Ama&gt; "
            "&amp; co,</p><hr>" +
                page);
        QCOMPARE(str(body, "text"), "Dear <Ama> & co,\n\nInvoice INV-7");
        QCOMPARE(rig.snack(), "Email sent to ama@example.com");
    }

    void emailWithoutNoteSendsTheContentUnchanged()
    {
        Rig rig;
        QCoro::Task<> open =
            messaging::emailDialog(rig.window.get(), rig.scope, "", "<p>Report</p>", "Report", "Report");
        QTest::keyClicks(rig.in<QLineEdit>("emailDialog", "to"), " kofi@example.com ");
        // A note of spaces only counts as no note: no empty paragraph or rule is put before the
        // page, and no blank line before the text.
        QTest::keyClicks(rig.in<QPlainTextEdit>("emailDialog", "note"), "   ");
        rig.in<QPushButton>("emailDialog", "send")->click();
        wait(std::move(open));
        const boost::json::object body = rig.lastBody("/messaging/email");
        QCOMPARE(str(body, "to"), "kofi@example.com");
        QCOMPARE(str(body, "html"), "<p>Report</p>");
        QCOMPARE(str(body, "text"), "Report");
    }

    void emailWithoutRecipientIsRefused()
    {
        Rig rig;
        QCoro::Task<> open = messaging::emailDialog(rig.window.get(), rig.scope, "   ", "<p>x</p>", "S", "x");
        rig.in<QPushButton>("emailDialog", "send")->click();
        QCOMPARE(rig.snack(), "Enter a recipient email.");
        test::spin(50);
        QCOMPARE(rig.sends(), 0);
        QVERIFY(rig.dialog("emailDialog")->isVisible());
        // Escape has to work after a refused attempt too, or the task would not end.
        QTest::keyClick(rig.dialog("emailDialog"), Qt::Key_Escape);
        wait(std::move(open));
    }

    void failedEmailKeepsWhatWasTyped()
    {
        Rig rig;
        rig.server.reply("POST", "/messaging/email", Reply::json(R"({"error":"Mail is not set up."})", 400));
        QCoro::Task<> open =
            messaging::emailDialog(rig.window.get(), rig.scope, "ama@example.com", "<p>x</p>", "S", "x");
        QTest::keyClicks(rig.in<QPlainTextEdit>("emailDialog", "note"), "Please pay");
        rig.in<QPushButton>("emailDialog", "send")->click();
        // The answer arrives later, hence the polling. A failed e-mail is only reported in the
        // snack bar; there is no question as with WhatsApp, since there is no other way to offer.
        QTRY_COMPARE(rig.snack(), "Email: Mail is not set up.");
        QVERIFY(rig.dialog("emailDialog")->isVisible());
        // The dialog must keep the note and let the user send again, because the failure may pass.
        QCOMPARE(rig.in<QPlainTextEdit>("emailDialog", "note")->toPlainText(), "Please pay");
        QVERIFY(rig.in<QPushButton>("emailDialog", "send")->isEnabled());
        rig.in<QPushButton>("emailDialog", "cancel")->click();
        wait(std::move(open));
    }

    // A dialog cancelled while its send runs does not call the message back:
    // the caller's window still learns whether it went out.
    void cancelledWhileSendingStillSaysHowItEnded_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::newRow("WhatsApp sent") << "whatsappDialog" << 200 << "WhatsApp sent to 0241234567";
        QTest::newRow("WhatsApp refused") << "whatsappDialog" << 400 << "WhatsApp: Not connected.";
        QTest::newRow("e-mail sent") << "emailDialog" << 200 << "Email sent to a@b.c";
        QTest::newRow("e-mail refused") << "emailDialog" << 400 << "Email: Not connected.";
    }
    void cancelledWhileSendingStillSaysHowItEnded()
    {
        QFETCH(QString, dialog);
        QFETCH(int, status);
        QFETCH(QString, snack);
        Rig rig;
        const std::string body = status == 200 ? kSent : std::string(R"({"error":"Not connected."})");
        // The delay of 1000 ms leaves time to press Cancel while the send is under way, yet stays
        // well inside the client's 3 s timeout, so the scripted answer is what ends it.
        rig.server.reply("POST", "/messaging/whatsapp", Reply::json(body, status).delayed(1000));
        rig.server.reply("POST", "/messaging/email", Reply::json(body, status).delayed(1000));
        const bool whatsapp = dialog == "whatsappDialog";
        QCoro::Task<> open =
            whatsapp ? messaging::whatsappDialog(rig.window.get(), rig.scope, "Hi", "0241234567")
                     : messaging::emailDialog(rig.window.get(), rig.scope, "a@b.c", "<p>x</p>", "S", "x");
        const QByteArray name = dialog.toLatin1();
        rig.in<QPushButton>(name.constData(), "send")->click();
        // Waits until the request has reached the server. Cancelling sooner could come before the
        // send and test something else.
        QTRY_COMPARE(rig.sends(), 1);
        QPushButton *cancel = rig.in<QPushButton>(name.constData(), "cancel");
        QVERIFY(cancel);
        cancel->click();
        wait(std::move(open));
        // Polled after the task has ended, so the test does not depend on whether the dialog's
        // task or the answer finishes first.
        QTRY_COMPARE(rig.snack(), snack);
        // A refused WhatsApp send normally asks whether to open the link. After a cancel the
        // reason goes to the snack bar instead, with no question over a window the user has moved
        // on in.
        QVERIFY(!test::openConfirm(rig.window.get()));
        QVERIFY(rig.devices.launcher.opened.isEmpty());
    }

    // One press is one send; a window closed meanwhile hears nothing more.
    void windowClosedWhileTheSendHangs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("WhatsApp") << "whatsappDialog";
        QTest::newRow("e-mail") << "emailDialog";
    }
    void windowClosedWhileTheSendHangs()
    {
        QFETCH(QString, dialog);
        Rig rig;
        // The request gets no answer until releaseHung(), which holds the dialog in its sending
        // state for as long as the test needs.
        rig.server.reply("POST", "/messaging/whatsapp", Reply::hang());
        rig.server.reply("POST", "/messaging/email", Reply::hang());
        const bool whatsapp = dialog == "whatsappDialog";
        QCoro::Task<> open =
            whatsapp ? messaging::whatsappDialog(rig.window.get(), rig.scope, "Hi", "0241234567")
                     : messaging::emailDialog(rig.window.get(), rig.scope, "a@b.c", "<p>x</p>", "S", "x");
        const QByteArray name = dialog.toLatin1();
        auto *send = rig.in<QPushButton>(name.constData(), "send");
        send->click();
        QTRY_COMPARE(rig.sends(), 1);
        QVERIFY(!send->isEnabled());
        if (whatsapp)
            QVERIFY(!rig.in<QPushButton>(name.constData(), "openWhatsApp")->isEnabled());
        // A disabled button ignores click(), but Return in the recipient field is a separate way
        // to send and needs its own guard. Both are tried, and the count must stay at 1.
        send->click();
        QTest::keyClick(rig.in<QLineEdit>(name.constData(), "to"), Qt::Key_Return);
        test::spin(100);
        QCOMPARE(rig.sends(), 1);

        // Destroys the dialog along with its parent, so send and every other widget pointer taken
        // above is dangling from here on.
        rig.window.reset();
        // Waited for before the server lets go: closing the window must end the task by itself,
        // without an answer to the request.
        wait(std::move(open));
        // Only now does the hung request end. Its late outcome finds no window, and must neither
        // touch the destroyed widgets nor open a link.
        rig.server.releaseHung();
        test::spin(100);
        QVERIFY(rig.devices.launcher.opened.isEmpty());
    }
};

// Real widgets are shown and given key presses, so this one needs the full QApplication that
// QTEST_MAIN makes.
QTEST_MAIN(TestSendDialogs)
#include "tst_send_dialogs.moc"
