// The document view's print and send routines: the A4 page handed to the
// browser, a failed print, and the e-mail and WhatsApp dialogs filled from
// the document and the customer.
#include "sales_screen_rig.h"

#include "features/messaging/message_dialogs.h"
#include "features/sales/document/document_content.h"
#include "features/sales/document/document_output.h"

#include "services/messaging/messaging_service.h"
#include "services/settings/settings_provider.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// A dialog that was rejected but not yet destroyed is still a child of the window, so hidden ones
// are passed over. The null result while none is showing lets callers poll with QTRY_VERIFY.
QDialog *shownDialog(const ScreenRig &rig, const char *name)
{
    for (QDialog *d : rig.navigator.window()->findChildren<QDialog *>(QLatin1String(name))) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

// A page standing for the document view.
QWidget *openView(ScreenRig &rig)
{
    rig.scope.provide<MessagingService>(
        [](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
    messaging::provideSendDialogs(rig.scope);
    auto *view = new QWidget;
    rig.navigator.push(view);
    return view;
}

// Collects the line edits at any depth under `w`, so the tests ask whether a text is among them
// and don't depend on the layout of the dialog.
QStringList lineTexts(const QWidget *w)
{
    QStringList out;
    for (const QLineEdit *e : w->findChildren<QLineEdit *>())
        out << e->text();
    return out;
}

} // namespace

class TestDocumentOutput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsThePage()
    {
        ScreenRig rig;
        QWidget *view = openView(rig);
        // The extra text is spliced in just before the closing brace of the document, so it has to
        // start with a comma.
        const SalesOrder order = salesOrder(invoiceJson(R"(,"currency":"USD","fxRate":12.5)"));
        wait(sales::printSalesDocument(view, rig.scope, order));
        QTRY_COMPARE(rig.devices.launcher.opened.size(), 1);
        QFile page(rig.devices.launcher.opened[0].url.toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("Customer Invoice")));
        QVERIFY(html.contains(QStringLiteral("USD at 12.5 GHS")));
        // The first line's unit price of 10 is printed in the document's own currency; it is not
        // multiplied by the rate of 12.5.
        QVERIFY(html.contains(QStringLiteral("USD 10.00")));
        // The customer is named "Ama & Sons <Ltd>" so that a name put into the page without
        // escaping fails here.
        QVERIFY(html.contains(QStringLiteral("Ama &amp; Sons &lt;Ltd&gt;")));

        // From here the launcher reports failure. The message must still name the saved page, and
        // as the digits in its file name vary, the text is matched by a pattern.
        rig.devices.launcher.succeed = false;
        wait(sales::printSalesDocument(view, rig.scope, order));
        QTRY_VERIFY(SnackBar::current(view));
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^Print failed: No browser opened the page to print\\. It is saved as "
                                    ".+/pos_doc_\\d+\\.html: open it in a browser to print it\\.$"))
                     .match(SnackBar::current(view)->text())
                     .hasMatch(),
                 qPrintable(SnackBar::current(view)->text()));
    }

    void emailFilledFromTheDocument()
    {
        ScreenRig rig;
        QWidget *view = openView(rig);
        const SalesOrder order = salesOrder(invoiceJson());
        sales::emailSalesDocument(view, rig.scope, order);
        QTRY_VERIFY(shownDialog(rig, "emailDialog"));
        const QStringList fields = lineTexts(shownDialog(rig, "emailDialog"));
        QVERIFY2(fields.contains(QStringLiteral("ama@example.com")), qPrintable(fields.join('|')));
        QVERIFY(fields.contains(QStringLiteral("Customer Invoice INV-1001 from My Shop")));
        shownDialog(rig, "emailDialog")->reject();
    }

    void whatsAppFilledWithTheSummary()
    {
        ScreenRig rig;
        QWidget *view = openView(rig);
        const SalesOrder order = salesOrder(invoiceJson());
        sales::whatsAppSalesDocument(view, rig.scope, order);
        QTRY_VERIFY(shownDialog(rig, "whatsappDialog"));
        QDialog *dialog = shownDialog(rig, "whatsappDialog");
        QVERIFY(lineTexts(dialog).contains(QStringLiteral("024 111 2222")));
        const QString message = dialog->findChild<QPlainTextEdit *>()->toPlainText();
        // Compares with the same function the application uses, so this checks that the summary
        // reaches the dialog unchanged, not how it is worded.
        QCOMPARE(message, sales::summaryText(order, rig.scope.settings().settings()));
        dialog->reject();

        // A walk-in sale: no phone.
        SalesOrder walkIn = order;
        // Only the copy loses its customer, and the phone number with it.
        walkIn.customer.reset();
        sales::whatsAppSalesDocument(view, rig.scope, walkIn);
        QTRY_VERIFY(shownDialog(rig, "whatsappDialog"));
        // An empty QString equals any empty text, so this passes when at least one field of the
        // dialog is blank.
        QVERIFY(lineTexts(shownDialog(rig, "whatsappDialog")).contains(QString()));
        shownDialog(rig, "whatsappDialog")->reject();
    }
};

QTEST_MAIN(TestDocumentOutput)
#include "tst_document_output.moc"
