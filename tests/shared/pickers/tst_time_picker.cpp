// The time-of-day picker driven from the keyboard alone, in two users'
// clock formats: typed digits, arrows and Tab, Enter to pick, Escape to
// leave; and the one text of a time it is shown with.
#include "shared/pickers/time_picker.h"

#include "core/time_of_day.h"
#include "shared/ui/theme.h"

#include "task_wait.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTest>
#include <QTimeEdit>

using namespace tandivo;


namespace {

// "0715" types those keys; "<up>", "<down>", "<tab>", "<enter>" and "<esc>" press those.
void press(QWidget *target, const QString &keys)
{
    static const std::pair<const char *, Qt::Key> named[] = {{"<up>", Qt::Key_Up},
                                                             {"<down>", Qt::Key_Down},
                                                             {"<tab>", Qt::Key_Tab},
                                                             {"<enter>", Qt::Key_Return},
                                                             {"<esc>", Qt::Key_Escape}};
    // The index moves inside the body, by the whole token or by one character, so "<up><tab>"
    // takes it from 0 to 4 to 9.
    for (qsizetype i = 0; i < keys.size();) {
        bool matched = false;
        for (const auto &[name, key] : named) {
            const QLatin1String n(name);
            if (keys.mid(i).startsWith(n)) {
                // Focus is looked up again for each key, since an earlier one may have moved it;
                // the target is used only while no widget has focus.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, key);
                i += n.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : target, keys.mid(i, 1));
            ++i;
        }
    }
}

} // namespace

// Data-driven: the slot runs once per row, each time with its own window and picker.
class TestTimePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromTheKeyboard_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("initial");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QTime>("picked"); // invalid: none
        QTest::addColumn<QString>("text"); // the picked time's text
        // The digits carry no colon: after two hour digits the edit moves on to the minutes by
        // itself.
        QTest::newRow("typed, Enter") << "en_GB" << QTime(18, 30) << "0715<enter>" << QTime(7, 15) << "07:15";
        // Up acts on the hours, 18 to 19; Tab moves to the minutes, where two Downs take 30 to 28.
        QTest::newRow("arrows and Tab") << "en_GB" << QTime(18, 30) << "<up><tab><down><down><enter>"
                                        << QTime(19, 28) << "19:28";
        QTest::newRow("twelve-hour clock") << "en_US" << QTime(18, 30) << "<up><enter>" << QTime(19, 30)
                                           << "7:30 PM";
        // The initial 42 seconds must not survive into the answer.
        QTest::newRow("Enter keeps the initial time") << "en_GB" << QTime(6, 5, 42) << "<enter>" << QTime(6, 5)
                                                      << "06:05";
        QTest::newRow("no initial time: midnight") << "en_GB" << QTime() << "<enter>" << QTime(0, 0) << "00:00";
        // Digits are typed first, so that Escape has a changed value to discard.
        QTest::newRow("Escape leaves it") << "en_GB" << QTime(18, 30) << "09<esc>" << QTime() << "";
    }
    void fromTheKeyboard()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, initial);
        QFETCH(QString, keys);
        QFETCH(QTime, picked);
        QFETCH(QString, text);
        // Set before the picker is created, so that its edit and the expected format both follow
        // this row's locale.
        QLocale::setDefault(QLocale(locale));
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The call returns while the dialog is still open, which lets the test type into it and
        // collect the answer later.
        auto picking = pickTime(&window, QStringLiteral("Closing time"), initial);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<QDialog *>(QStringLiteral("timePicker"))) && dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *edit = dialog->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"));
        // Keys go to whichever widget has focus, so typing must wait until the edit has it.
        QTRY_VERIFY(edit->hasFocus());
        // Shown as everywhere else in the application.
        QCOMPARE(edit->displayFormat(), timeOfDayFormat());
        press(edit, keys);
        // A picker that doesn't finish on the last key fails the row here, before the answer is
        // taken.
        QTRY_VERIFY(picking.isReady());
        const std::optional<QTime> answer = test::wait(std::move(picking));
        // No answer becomes an invalid QTime, which differs from the valid midnight QTime(0, 0).
        QCOMPARE(answer.value_or(QTime()), picked);
        QCOMPARE(timeOfDayText(answer.value_or(QTime())), text);
        // The default locale is shared by the whole process.
        QLocale::setDefault(QLocale::c());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    TestTimePicker test;
    // The exit status is nonzero when a check failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_time_picker.moc"
