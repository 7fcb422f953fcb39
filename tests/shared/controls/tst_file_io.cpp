// Text files through the scripted file chooser: what a picked file yields,
// which files are refused, and what a save writes.
#include "shared/file_io_native.h"

#include "platform/file_chooser.h"

#include "task_wait.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using platform::ScriptedFileChooser;

namespace {

// Returns the full path, ready to hand to the scripted chooser. The file is closed when f goes out
// of scope, so its bytes are written out by the time the caller uses the path.
QString write(const TestHome &home, const QString &name, const QByteArray &bytes)
{
    const QString path = home.file(name);
    QFile f(path);
    // A short write counts as a failure too. It aborts the whole run, because a broken fixture
    // would make the results that follow meaningless.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

// The marker keeps a file that cannot be opened apart from one that is empty; both would otherwise
// compare as no bytes.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The chooser the code under test reaches, for one test.
struct Chooser
{
    // Declared before "current", which is built from it. Members are destroyed in reverse order,
    // so "current" goes before the chooser it refers to.
    ScriptedFileChooser scripted;
    platform::CurrentFileChooser current{scripted};
};

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pickedFileText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("sku,name\nA1,Cola") << "sku,name\nA1,Cola";
        // The three bytes EF BB BF are removed, but the line ending stays \r\n: the text is not
        // otherwise normalised.
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFsku,name\r\n") << "sku,name\r\n";
        // Six bytes of marks come in and three are dropped. The second mark is content, and
        // decodes to the character U+FEFF before the x.
        QTest::newRow("only the leading mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QChar(0xFEFF) + QStringLiteral("x");
        // Covers sequences of different lengths: C9 94 is the two-byte ɔ and E2 82 B5 the
        // three-byte ₵.
        QTest::newRow("letters of other scripts")
            << QByteArray("name\nK\xC9\x94\xC9\x94ko, \xE2\x82\xB5") << QString::fromUtf8("name\nKɔɔko, ₵");
        // An empty file is still a choice: the result holds an empty text and is not the empty
        // optional that a cancelled chooser gives.
        QTest::newRow("empty file") << QByteArray() << "";
    }

    void pickedFileText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        TestHome home;
        Chooser chooser;
        // The answer is set before the call that asks for it. Without one the chooser behaves as
        // cancelled, as nothingChosenYieldsNone relies on.
        chooser.scripted.answerOpen(write(home, QStringLiteral("in.csv"), bytes));
        const std::optional<QString> got = test::wait(pickTextFile(nullptr));
        QVERIFY(got);
        QCOMPARE(*got, text);
        QCOMPARE(chooser.scripted.questions().size(), 1);
        QCOMPARE(chooser.scripted.questions()[0].kind, ScriptedFileChooser::Question::Kind::Open);
        // value(0) gives an empty string for a missing filter list, so the comparison fails
        // cleanly instead of reading past the end.
        QCOMPARE(chooser.scripted.questions()[0].nameFilters.value(0), QStringLiteral("CSV files (*.csv)"));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString notUtf8 =
            QStringLiteral("it is not UTF-8 text. Save it as \"CSV UTF-8\" and choose it again.");
        // E9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence, and here nothing
        // follows it.
        QTest::newRow("Latin-1 spreadsheet") << QByteArray("name\nCaf\xE9") << notUtf8;
        // E2 82 are the first two bytes of a three-byte letter. The file must be refused, not read
        // with a replacement character at its end.
        QTest::newRow("cut in the middle of a letter") << QByteArray("name\n\xE2\x82") << notUtf8;
        // Empty bytes are this table's sign for "do not create the file"; refusedFiles() then
        // offers a path where nothing exists.
        QTest::newRow("missing file") << QByteArray() << "No such file or directory";
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TestHome home;
        Chooser chooser;
        chooser.scripted.answerOpen(bytes.isEmpty() ? home.file(QStringLiteral("gone.csv"))
                                                    : write(home, QStringLiteral("in.csv"), bytes));
        try {
            test::wait(pickTextFile(nullptr));
            // QFAIL records the failure and leaves the slot. The refusal has to come out of the
            // wait as an exception, not as an empty result, which would look like a cancelled
            // choice.
            QFAIL("the file was read");
        } catch (const FileIoError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void nothingChosenYieldsNone()
    {
        // No answer is scripted, so both choosers end without a path. The count of two questions
        // shows that each call did ask, and did not give up before it.
        Chooser chooser;
        QVERIFY(!test::wait(pickTextFile(nullptr)));
        QVERIFY(!test::wait(saveTextFile(nullptr, QStringLiteral("t.csv"), QStringLiteral("a"))));
        QCOMPARE(chooser.scripted.questions().size(), 2);
    }

    void saveWritesTheTextAsItIs()
    {
        TestHome home;
        Chooser chooser;
        const QString path = home.file(QStringLiteral("chosen.csv"));
        // The old contents take 28 bytes and the new text 26 in UTF-8, so a save that overwrote
        // without truncating would leave two old bytes at the end.
        write(home, QStringLiteral("chosen.csv"), "old contents that are longer");
        chooser.scripted.answerSave(path);
        const QString text = QString::fromUtf8("name,price\nKɔkɔ \"fine\",5");
        // The result is the path that was chosen, not the suggested name, and it is written with
        // the platform's own separators.
        QCOMPARE(test::wait(saveTextFile(nullptr, QStringLiteral("products-template.csv"), text)),
                 std::optional<QString>(QDir::toNativeSeparators(path)));
        QCOMPARE(read(path), text.toUtf8());
        QCOMPARE(chooser.scripted.questions()[0].kind, ScriptedFileChooser::Question::Kind::Save);
        QCOMPARE(chooser.scripted.questions()[0].suggestedName, QStringLiteral("products-template.csv"));

        // The parent folder does not exist, so the file cannot be created. The wording may come
        // from the system, so the test asks just for some message.
        chooser.scripted.answerSave(home.file(QStringLiteral("no-such-folder/t.csv")));
        try {
            test::wait(saveTextFile(nullptr, QStringLiteral("t.csv"), text));
            QFAIL("the file was written");
        } catch (const FileIoError &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    // The toolkit's chooser, opened without blocking and answered like a user.
    void dialogChooserAnswers()
    {
        TestHome home;
        const QString path = write(home, QStringLiteral("in.csv"), "sku\nA1");
        QWidget window;
        window.show();
        platform::DialogFileChooser chooser;
        // Searches again on each use, because the dialogs come and go during the test and a stored
        // pointer would dangle.
        const auto dialog = [&window] { return window.findChild<QFileDialog *>(); };

        auto picked = chooser.chooseOpenFile(&window, QStringLiteral("Choose"), csvFileFilters());
        QVERIFY(dialog() && dialog()->isVisible());
        // Window modality blocks the parent window alone and goes with a dialog that is opened
        // without a nested event loop.
        QCOMPARE(dialog()->windowModality(), Qt::WindowModal);
        dialog()->selectFile(path);
        // QFileDialog::accept is protected, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(dialog(), "accept");
        QCOMPARE(test::wait(std::move(picked)), std::optional<QString>(path));
        // Waits until the finished dialog is gone; otherwise the next lookup could find this one
        // instead of the new one.
        QTRY_VERIFY(!dialog());

        // Saving starts in the documents folder, made when missing, with the name offered there.
        const QByteArray home0 = qgetenv("HOME");
        // The guard puts HOME back on every way out, including a failed check, which returns from
        // the middle of the slot.
        const auto homeBack = qScopeGuard([&home0] { qputenv("HOME", home0); });
        // Has to come before the documents folder is asked for, since that location is worked out
        // from HOME. The check two lines on makes sure the test works inside its temporary home
        // and not in the user's.
        qputenv("HOME", home.file(QStringLiteral("user")).toUtf8());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(home.file(QStringLiteral("user"))));
        auto cancelled = chooser.chooseSavePath(&window, QStringLiteral("Save"), QStringLiteral("t.csv"), {});
        QVERIFY(dialog());
        QCOMPARE(dialog()->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(QFileInfo(documents).isDir());
        QCOMPARE(dialog()->directory().absolutePath(), QDir(documents).absolutePath());
        dialog()->reject();
        QCOMPARE(test::wait(std::move(cancelled)), std::optional<QString>());
        QTRY_VERIFY(!dialog());

        // A dialog destroyed under the wait (its window closed) ends it too.
        auto orphaned = chooser.chooseOpenFile(&window, QStringLiteral("Choose"), {});
        // No accept or reject is sent here. The destruction alone has to finish the task, or the
        // wait would hang on a dialog that no longer exists.
        delete dialog();
        QCOMPARE(test::wait(std::move(orphaned)), std::optional<QString>());
    }
};

QTEST_MAIN(TestFileIo)
#include "tst_file_io.moc"
