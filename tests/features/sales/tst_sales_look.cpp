// The sales dialogs as the application draws them (its theme) over a
// 1366x768 window: the refund's method chips show whole. With
// TANDIVO_SHOTS_DIR set, the dialogs are pictured there.
#include "features/sales/refunds/refund_confirm_dialog.h"
#include "shared/ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

using namespace tandivo;

namespace {

void picture(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(100);
    window->grab().save(dir + u'/' + name);
}

} // namespace

class TestSalesLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refundMethodsShowWhole()
    {
        // What a 1366x768 screen leaves to the window under its title bar and task bar.
        QWidget window;
        window.resize(1366, 680);
        window.show();
        auto *dialog = new sales::RefundConfirmDialog(&window, QStringLiteral("INV-2026-000123"), 409.35);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        picture(dialog, QStringLiteral("refund-confirm.png"));
        const QStringList words{QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Mobile Money"),
                                QStringLiteral("Bank")};
        for (const QString &word : words) {
            auto *chip = dialog->findChild<QPushButton *>(QStringLiteral("refundMethod_") + word);
            QVERIFY2(chip && chip->isVisible(), qPrintable(word));
            // Inside the dialog, and its text inside the chip's padding.
            const QRect inDialog(chip->mapTo(dialog, QPoint(0, 0)), chip->size());
            QVERIFY2(dialog->rect().contains(inDialog),
                     qPrintable(QStringLiteral("%1 at %2..%3 in %4").arg(word).arg(inDialog.left()).arg(inDialog.right()).arg(dialog->width())));
            QCOMPARE(chip->visibleRegion().boundingRect(), chip->rect());
            QStyleOptionButton option;
            option.initFrom(chip);
            option.text = chip->text();
            const QRect text = chip->style()->subElementRect(QStyle::SE_PushButtonContents, &option, chip);
            QVERIFY2(chip->fontMetrics().horizontalAdvance(word) <= text.width(),
                     qPrintable(QStringLiteral("%1: %2 px of text in %3")
                                    .arg(word)
                                    .arg(chip->fontMetrics().horizontalAdvance(word))
                                    .arg(text.width())));
        }
        dialog->reject();
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::applyTheme(app);
    TestSalesLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sales_look.moc"
