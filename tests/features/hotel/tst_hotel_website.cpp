// The booking website editor against the in-process stand-in: the record's
// read rules and the bodies sent (eleven keys in order, nulls for blanks, an
// unknown design or colour sent back as it came); the address panel as the
// typing and the last load say; the gallery's limit; each save sending only
// its own keys, and the address save and domain check taking back only the
// address; the check's snack bar; pictures refused before anything is sent;
// a failed load and a refused save; the newest read winning; the keyboard
// reaching every control; the section made when chosen and dropped after.
#include "features/hotel/setup/hotel_manager.h"
#include "features/hotel/setup/website/website_editor.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "platform/file_chooser.h"
#include "services/hotel/site_record.h"
#include "shared/snack_bar.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/theme.h"

#include "hotel_site_desk.h"
#include "screen_rig.h"
#include "screen_shot.h"
#include "task_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using hotel::WebsiteEditor;

namespace {

// The awkward values are there on purpose: a design that no card stands for, spaces around the
// tagline, a null switch and a colour in small letters. sentBackUnchanged and madeWhenChosen
// compare against these exact values, so a change here must be carried over to them.
const std::string kSite = R"({"template":"sunset","tagline":"  Sea views ","about":"Pool and breakfast",
 "showAbout":null,"heroImageUrl":"","gallery":[],"showGallery":false,"themeColor":"#714b67",
 "whatsapp":"233244000000","facebook":"","instagram":null,"subdomain":"palm","customDomain":"book.palm.test",
 "siteBaseDomain":"stays.test","domainVerifiedAt":"2026-12-01T10:00:00Z"})";

// Parsed and written again, so spacing on the wire does not matter. The order of the keys still
// does, because the JSON object keeps them as they were inserted.
std::string bodyText(const RecordedRequest &r)
{
    return json::writeJson(r.json());
}

QStringList keysOf(const RecordedRequest &r)
{
    QStringList keys;
    // Held in a variable because the loop below walks a reference into it. Looping over
    // r.json().as_object() directly would leave that reference pointing into a destroyed
    // temporary.
    const boost::json::value body = r.json();
    // The key is a view with a length and need not end in a null character, so its size is passed
    // along with its data.
    for (const auto &kv : body.as_object())
        keys << QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size()));
    return keys;
}

// A real PNG made in memory, so a test that needs a valid picture does not depend on any file
// beside the program.
QByteArray pngBytes(const QColor &colour, QSize size = {8, 6})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct SiteRig : ScreenRig
{
    HotelSiteDesk site;
    platform::ScriptedFileChooser chooser;
    // Puts the scripted chooser in the place of the real one for the rig's lifetime. It is
    // declared after the chooser, so it is undone before the chooser is destroyed.
    platform::CurrentFileChooser useChooser{chooser};

    explicit SiteRig(const std::string &record = kSite)
    {
        // The token and the three user settings must be stored before the session is restored,
        // since restoring reads what is stored.
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        site.install(server);
        site.setSite(record);
        // Each upload is answered with the same address, photo("new"), whatever picture was sent.
        // The gallery and cover tests look for that address in the draft.
        server.reply("POST", "/product-images/upload", Reply::of(boost::json::object{{"url", photo("new")}}));
        server.route("GET", "^/photos/.*", [](const RecordedRequest &r) {
            // A sky over a sea, its hue by the photo's name.
            QImage image(320, 200, QImage::Format_RGB32);
            // The remainder keeps the hue between 0 and 359, the range a colour's hue may have,
            // and gives different photos different hues in the screenshots.
            const int hue = int(qHash(QByteArray::fromStdString(r.path)) % 360);
            // The upper 120 rows are sky and the other 80 sea. The brightness falls from 235 to
            // 176 in the sky and from 160 to 81 in the sea, and the saturation rises from 90 to
            // 189, so each value stays within 0 to 255.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixelColor(x, y,
                                        QColor::fromHsv(y < 120 ? (hue + 20) % 360 : hue, 90 + y / 2,
                                                        y < 120 ? 235 - y / 2 : 160 - (y - 120)));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return Reply::text(png.toStdString(), "image/png");
        });
    }
    ~SiteRig()
    {
        // Hung requests are let go first, because the wait below can only reach zero once each of
        // them has ended. Waiting here lets late answers land while the rig's members still exist.
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }
    // Addresses on the stand-in itself: nothing is fetched from outside.
    std::string photo(const std::string &name) const
    {
        // The address holds the running server's own base address, so a record with photos can
        // only be written once a rig exists. That is why such tests call setSite after building
        // the rig.
        return server.baseUrl().toStdString() + "/photos/" + name + ".png";
    }
    // Returns only once the record is on the screen, so a test can go on to type and press. A load
    // that fails ends the whole run here, so tests of failing or hanging loads call
    // ScreenRig::open instead.
    WebsiteEditor *open()
    {
        auto *e = ScreenRig::open<WebsiteEditor>();
        if (!QTest::qWaitFor([e] { return e->loaded(); }, 10000))
            qFatal("SiteRig: the editor did not load");
        return e;
    }
    // Asks whether the widget would show if the page did, so it works while the window itself has
    // not been shown.
    bool shown(const char *name) const { return child<QWidget>(name)->isVisibleTo(navigator.top()); }
    // The failure panel, made when a load fails.
    bool failedToLoad() const
    {
        auto *panel = maybeChild<QWidget>("websiteLoadError");
        return panel && panel->isVisibleTo(navigator.top());
    }
    // Reads a label, a button or a line edit by name. The last cast is not checked, so the name
    // must belong to one of these three kinds.
    QString text(const char *name) const
    {
        QWidget *w = child<QWidget>(name);
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        return qobject_cast<QLineEdit *>(w)->text();
    }
    // The old text is deleted first, since the field usually holds what was loaded. The new text
    // goes in as key presses, so the editor sees real typing, and an empty text just clears the
    // field.
    void type(const char *field, const QString &text) const
    {
        auto *edit = child<QLineEdit>(field);
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    void press(const char *button) const
    {
        QTest::mouseClick(child<QAbstractButton>(button), Qt::LeftButton);
    }
    std::vector<RecordedRequest> sent(const char *method, const char *path) const
    {
        return server.requestsTo(method, path);
    }
    // Waits until the count is exactly one. It returns as soon as the first request is in and so
    // does not rule out a later second one; tests that care count again at their end.
    bool sentOnce(const char *method, const char *path) const
    {
        return QTest::qWaitFor([&] { return server.countOf(method, path) == 1; }, 10000);
    }
    // Counts the reads since the rig was made, the opening one included: readAgain(2) means one
    // read after the editor loaded.
    bool readAgain(int reads) const
    {
        return QTest::qWaitFor([&] { return server.countOf("GET", "/hotel/site") >= reads; }, 10000);
    }
    SnackBar *snack() const { return SnackBar::current(navigator.top()); }
    // Gives an empty string while no bar shows, so it can be polled with QTRY_COMPARE from the
    // moment of the press.
    QString snackText() const
    {
        SnackBar *bar = snack();
        return bar ? bar->text() : QString();
    }
    // The editor is the top page itself when opened alone and lies somewhere inside it when the
    // hotel setup holds it. Null means that no page is open or that the page has no editor just
    // now.
    WebsiteEditor *findEditor() const
    {
        QWidget *top = navigator.top();
        if (auto *e = qobject_cast<WebsiteEditor *>(top))
            return e;
        return top ? top->findChild<WebsiteEditor *>() : nullptr;
    }
    // Lets the answers in flight land.
    void settle() const { QTest::qWait(150); }
};

QString pathWith(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    // The file is a local object, so it is closed and its bytes written out before the caller gets
    // to use the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A site with pictures served by the stand-in, for the screenshots.
std::string shotSite(const SiteRig &rig)
{
    std::string photos;
    // The comma goes in front of each address but the first, so the list ends without one and
    // stays valid JSON.
    for (int i = 0; i < 5; ++i)
        photos += std::string(i ? "," : "") + "\"" + rig.photo("g" + std::to_string(i)) + "\"";
    return R"({"template":"coastal","tagline":"Comfort by the lagoon",)"
           R"("about":"Twelve rooms, a pool and breakfast on the terrace.","subdomain":"palm",)"
           R"("siteBaseDomain":"stays.test","themeColor":"#00695C","whatsapp":"233244000000",)"
           R"("heroImageUrl":")" +
           rig.photo("cover") + R"(","gallery":[)" + photos + "]}";
}

} // namespace

class TestHotelWebsite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { (void)shootingScreens(); }

    void readRules_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("design");
        QTest::addColumn<bool>("showAbout");
        QTest::addColumn<bool>("showGallery");
        // This column cannot tell a missing cover from an empty one, as both read as "". The
        // colour and the shared domain use "-" so that an absent value differs from an empty
        // string.
        QTest::addColumn<QString>("cover"); // "" for none
        QTest::addColumn<QStringList>("gallery");
        QTest::addColumn<QString>("colour"); // "-" for none
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("base"); // "-" for none
        QTest::addColumn<QString>("tagline");

        // With no keys at all the record falls back to the "classic" design with both switches on,
        // and the rest is empty or absent.
        QTest::newRow("nothing sent")
            << QByteArray("{}") << "classic" << true << true << "" << QStringList() << "-" << false << "-"
            << "";
        // The text "false" is not the boolean, so the gallery stays on. The list drops the empty
        // string and the null and turns the 7 into "7". "last week" is not a time and so does not
        // count as verified, and the empty shared domain reads as none.
        QTest::newRow("odd values")
            << QByteArray(
                   R"({"template":"sunset","showAbout":null,"showGallery":"false","heroImageUrl":"",)"
                   R"("gallery":["a","",null,7],"themeColor":"#714b67","domainVerifiedAt":"last week",)"
                   R"("siteBaseDomain":"","tagline":5})")
            << "sunset" << true << true << "" << QStringList{"a", "7"} << "#714b67" << false << "-"
            << "5";
        // The opposite case: real booleans switch both sections off, and a real time counts as
        // verified. A gallery that is text and not a list gives an empty list, not one picture.
        QTest::newRow("all set")
            << QByteArray(
                   R"({"template":"luxe","showAbout":false,"showGallery":false,"heroImageUrl":"h.png",)"
                   R"("gallery":"not a list","themeColor":null,"domainVerifiedAt":"2026-12-01T10:00:00Z",)"
                   R"("siteBaseDomain":"stays.test","tagline":null})")
            << "luxe" << false << false << "h.png" << QStringList() << "-" << true << "stays.test"
            << "";
        // A number in the place of the time leaves the domain unverified, and a null design
        // becomes "classic", just like a missing one.
        QTest::newRow("null design") << QByteArray(R"({"template":null,"domainVerifiedAt":7})") << "classic"
                                     << true << true << "" << QStringList() << "-" << false << "-"
                                     << "";
    }
    void readRules()
    {
        QFETCH(QByteArray, answer);
        const hotel::SiteRecord r = hotel::SiteRecord::fromJson(json::parse(answer).as_object());
        QTEST(r.templateId, "design");
        QTEST(r.showAbout, "showAbout");
        QTEST(r.showGallery, "showGallery");
        QTEST(r.heroImageUrl.value_or(QString()), "cover");
        QTEST(r.gallery, "gallery");
        QTEST(r.themeColor.value_or(QStringLiteral("-")), "colour");
        QTEST(r.address.verified(), "verified");
        // An empty shared domain must come out as "-" here, so the reader has to turn "" into no
        // value and not keep the empty text.
        QTEST(r.address.siteBaseDomain.value_or(QStringLiteral("-")), "base");
        QTEST(r.tagline, "tagline");
    }

    void bodies()
    {
        // A tagline of spaces only must be sent as null and not as "". The empty gallery stays a
        // list, "[]", and the two switches are on because the draft starts that way.
        hotel::WebsiteDraft blank{.tagline = QStringLiteral("   "), .templateId = QStringLiteral("classic")};
        QCOMPARE(
            json::writeJson(blank.toJson()),
            std::string(R"({"tagline":null,"about":null,"heroImageUrl":null,"gallery":[],"themeColor":null,)"
                        R"("whatsapp":null,"facebook":null,"instagram":null,"showAbout":true,)"
                        R"("showGallery":true,"template":"classic"})"));
        // The gallery is given as b before a to show that the order is kept and not sorted. The
        // tagline, the line break after "Pool" and the spaces around the number are trimmed, while
        // the colour keeps its small letters.
        hotel::WebsiteDraft full{.tagline = QStringLiteral(" Sea views "),
                                 .about = QStringLiteral("Pool\n"),
                                 .heroImageUrl = QStringLiteral("h.png"),
                                 .gallery = {QStringLiteral("b.png"), QStringLiteral("a.png")},
                                 .themeColor = QStringLiteral("#714b67"),
                                 .whatsapp = QStringLiteral(" 233 "),
                                 .facebook = QStringLiteral("fb"),
                                 .instagram = QStringLiteral("ig"),
                                 .showAbout = false,
                                 .showGallery = false,
                                 .templateId = QStringLiteral("sunset")};
        QCOMPARE(json::writeJson(full.toJson()),
                 std::string(R"({"tagline":"Sea views","about":"Pool","heroImageUrl":"h.png",)"
                             R"("gallery":["b.png","a.png"],"themeColor":"#714b67","whatsapp":"233",)"
                             R"("facebook":"fb","instagram":"ig","showAbout":false,"showGallery":false,)"
                             R"("template":"sunset"})"));
        // The address has a body of its own with two keys. The blank domain goes out as null and
        // is not left out.
        const hotel::AddressDraft address{.subdomain = QStringLiteral(" seaside "),
                                          .customDomain = QStringLiteral(" ")};
        QCOMPARE(json::writeJson(address.toJson()),
                 std::string(R"({"subdomain":"seaside","customDomain":null})"));
    }

    // An unknown design and a colour written otherwise choose nothing on the
    // screen and go back as they came, unless a swatch or "Default" is tapped.
    void sentBackUnchanged_data()
    {
        // The object name of the colour control to press. Empty means that none is pressed, so the
        // loaded colour has to survive the save.
        QTest::addColumn<QString>("tap");
        QTest::addColumn<std::string>("colour");
        QTest::newRow("untouched") << QString() << std::string("\"#714b67\"");
        QTest::newRow("a swatch") << QStringLiteral("brandColour2") << std::string("\"#1B5E20\"");
        QTest::newRow("default") << QStringLiteral("defaultBrandColour") << std::string("null");
    }
    void sentBackUnchanged()
    {
        QFETCH(QString, tap);
        QFETCH(std::string, colour);
        SiteRig rig;
        rig.open();
        // The record's design is "sunset", which has no card, so no card may look chosen, not even
        // the one for the default design.
        for (const char *card :
             {"siteDesign_classic", "siteDesign_luxe", "siteDesign_coastal", "siteDesign_modern"})
            QVERIFY(!rig.child<QAbstractButton>(card)->isChecked());
        // Each of the eight swatches is checked, since a wrong match could mark any one of them.
        for (int i = 1; i <= 8; ++i)
            QVERIFY(
                !rig.child<QAbstractButton>(qPrintable(QStringLiteral("brandColour%1").arg(i)))->isChecked());
        if (!tap.isEmpty())
            rig.press(qPrintable(tap));
        rig.press("saveWebsite");
        QVERIFY(rig.sentOnce("PUT", "/hotel/site"));
        // Differences from the loaded record are expected: the tagline loses its spaces, the empty
        // cover and "facebook" go out as null, and the null "showAbout" goes out as true. The
        // design "sunset" goes back as it came in each of the three rows.
        QCOMPARE(bodyText(rig.sent("PUT", "/hotel/site").front()),
                 R"({"tagline":"Sea views","about":"Pool and breakfast","heroImageUrl":null,"gallery":[],)"
                 R"("themeColor":)" +
                     colour +
                     R"(,"whatsapp":"233244000000","facebook":null,"instagram":null,"showAbout":true,)"
                     R"("showGallery":false,"template":"sunset"})");
        QTRY_COMPARE(rig.snackText(),
                     QStringLiteral("Website saved — open your booking page to see it live."));
        // The tapped swatch must still be marked after the save, so saving does not reset the
        // choice.
        if (tap == u"brandColour2")
            QVERIFY(rig.child<QAbstractButton>("brandColour2")->isChecked());
    }

    void domainPanel_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("note");
        QTest::addColumn<QString>("siteLine"); // "" when not shown
        QTest::addColumn<QString>("chip");     // "" when not shown
        QTest::addColumn<bool>("steps");

        // Three records to start from: without a shared domain, with one, and with one plus a
        // domain that was verified when it loaded.
        const QString noBase = QStringLiteral(R"({"customDomain":null})");
        const QString base = QStringLiteral(R"({"siteBaseDomain":"stays.test"})");
        const QString verified =
            QStringLiteral(R"({"siteBaseDomain":"stays.test","domainVerifiedAt":"2026-12-01T10:00:00Z"})");
        QTest::newRow("no shared domain") << noBase << "palm"
                                          << "" << true << ""
                                          << "" << false;
        // The spaces around the name do not reach the address line: " palm " gives
        // "palm.stays.test".
        QTest::newRow("free name") << base << " palm "
                                   << "" << false << "Your site: https://palm.stays.test"
                                   << "" << false;
        // A name of spaces only counts as none, so there is no address line, although a shared
        // domain is there to build one from.
        QTest::newRow("no name") << base << "  "
                                 << "" << false << ""
                                 << "" << false;
        QTest::newRow("own domain") << base << ""
                                    << " book.palm.test " << false << ""
                                    << "Not verified" << true;
        // The chip follows the last load and not the typing, so another domain in the field still
        // reads "Pointing at us" until the record is read again.
        QTest::newRow("verified at load, other domain typed") << verified << ""
                                                              << "other.test" << false << ""
                                                              << "Pointing at us" << true;
        // Being verified does not matter once the field is empty: the chip, the steps and the
        // check button all go.
        QTest::newRow("verified, domain cleared") << verified << ""
                                                  << "" << false << ""
                                                  << "" << false;
    }
    void domainPanel()
    {
        QFETCH(QString, record);
        QFETCH(QString, name);
        QFETCH(QString, domain);
        QFETCH(QString, siteLine);
        QFETCH(QString, chip);
        QFETCH(bool, steps);
        SiteRig rig(record.toStdString());
        rig.open();
        // Both fields are typed in each row, even with an empty text, because typing first clears
        // whatever the record put there.
        rig.type("siteSubdomain", name);
        rig.type("siteCustomDomain", domain);
        QTEST(rig.shown("siteNoBaseDomain"), "note");
        // A hidden line is read as "", which is how the table writes "not shown". Its text is then
        // not looked at, so leftover words in a hidden label do not matter.
        QCOMPARE(rig.shown("siteAddressLine") ? rig.text("siteAddressLine") : QString(), siteLine);
        QCOMPARE(rig.shown("siteDomainChip") ? rig.text("siteDomainChip") : QString(), chip);
        QCOMPARE(rig.shown("siteDnsSteps"), steps);
        // The check button follows the DNS steps, so one column of the table serves for both.
        QCOMPARE(rig.shown("checkDomain"), steps);
        if (steps) {
            const QStringList lines = rig.text("siteDnsStepsText").split(u'\n');
            QCOMPARE(lines.size(), 4);
            // The steps must quote the typed domain without its spaces: " book.palm.test " has to
            // appear as "book.palm.test" between the quotation marks.
            QVERIFY(lines[0].contains(u'"' + domain.trimmed() + u'"'));
            QCOMPARE(lines[1], QStringLiteral("2. Add a CNAME record pointing %1 to your website host.")
                                   .arg(domain.trimmed()));
        }
    }

    // Up to twelve photos; removing one takes every copy of its address; a
    // longer gallery from the service is shown whole and takes no more.
    void galleryLimit()
    {
        QTemporaryDir dir;
        {
            SiteRig rig;
            std::string photos;
            // Ten addresses, p0 to p9, each followed by a comma because p0 comes once more after
            // them. That makes eleven entries with one address twice.
            for (int i = 0; i < 10; ++i)
                photos += "\"" + rig.photo("p" + std::to_string(i)) + "\",";
            photos += "\"" + rig.photo("p0") + "\"";
            // Set after the rig was built, because the addresses contain the rig's own server, and
            // before open(), which reads the record.
            rig.site.setSite(R"({"gallery":[)" + photos + "]}");
            WebsiteEditor *e = rig.open();
            // Copies count singly: the two entries of p0 take two of the twelve places.
            QCOMPARE(rig.text("addGalleryPhoto"), QStringLiteral("Add photo (11/12)"));
            QVERIFY(rig.child<QAbstractButton>("addGalleryPhoto")->isEnabled());
            // The answer is given to the chooser before the press, since the press is what asks
            // for it.
            rig.chooser.answerOpen(pathWith(dir, "new.png", pngBytes(Qt::darkCyan)));
            rig.press("addGalleryPhoto");
            QTRY_COMPARE(rig.text("addGalleryPhoto"), QStringLiteral("Add photo (12/12)"));
            QVERIFY(!rig.child<QAbstractButton>("addGalleryPhoto")->isEnabled());
            QCOMPARE(e->draft().gallery.size(), 12);
            // A new photo goes to the end of the gallery, with the address that the upload
            // returned.
            QCOMPARE(e->draft().gallery.back(), QString::fromStdString(rig.photo("new")));
            // The first tile holds p0, which stands twice.
            QTest::mouseClick(rig.navigator.top()
                                  ->findChildren<QAbstractButton *>(QStringLiteral("removeGalleryPhoto"))
                                  .front(),
                              Qt::LeftButton);
            // Twelve less the two copies of p0 leaves ten, and with room again the button can be
            // pressed once more.
            QTRY_COMPARE(rig.text("addGalleryPhoto"), QStringLiteral("Add photo (10/12)"));
            QVERIFY(rig.child<QAbstractButton>("addGalleryPhoto")->isEnabled());
            QVERIFY(!e->draft().gallery.contains(QString::fromStdString(rig.photo("p0"))));
            QCOMPARE(e->draft().gallery.front(), QString::fromStdString(rig.photo("p1")));
        }
        // A second rig, made after the block above has ended the first one and waited for its
        // requests.
        SiteRig many;
        std::string photos;
        for (int i = 0; i < 13; ++i)
            photos += std::string(i ? "," : "") + "\"" + many.photo("q" + std::to_string(i)) + "\"";
        many.site.setSite(R"({"gallery":[)" + photos + "]}");
        many.open();
        QCOMPARE(many.navigator.top()->findChildren<QWidget *>(QStringLiteral("galleryPhoto")).size(), 13);
        // Thirteen is one over the limit: the count says so as it is and the photos are not cut
        // down to twelve, but no further one can be added.
        QCOMPARE(many.text("addGalleryPhoto"), QStringLiteral("Add photo (13/12)"));
        QVERIFY(!many.child<QAbstractButton>("addGalleryPhoto")->isEnabled());
    }

    // "Save website" sends only the website's keys, "Save web address" only
    // the address; the address save reads the record again and takes only
    // its address, so the unsaved design, texts and switches stay.
    void eachSaveSendsItsOwnKeys()
    {
        SiteRig rig;
        WebsiteEditor *e = rig.open();
        rig.type("siteTagline", QStringLiteral("Right on the beach"));
        rig.press("siteDesign_luxe");
        // The record's null reads as on, so one click turns the switch off. It has to be off still
        // at the end of the test.
        rig.child<QCheckBox>("showAbout")->click();
        rig.type("siteSubdomain", QStringLiteral("palmtree"));
        rig.type("siteCustomDomain", QStringLiteral("stay.palm.test"));
        QCOMPARE(rig.text("siteDomainChip"), QStringLiteral("Pointing at us")); // as last loaded

        rig.press("saveWebsite");
        wait(e->saveWebsite()); // pressed again while the first is on its way: still one request
        QVERIFY(rig.sentOnce("PUT", "/hotel/site"));
        QCOMPARE(keysOf(rig.sent("PUT", "/hotel/site").front()),
                 QStringList({"tagline", "about", "heroImageUrl", "gallery", "themeColor", "whatsapp",
                              "facebook", "instagram", "showAbout", "showGallery", "template"}));
        // The button comes back when the save has ended, so the words typed next are certainly not
        // part of it.
        QTRY_VERIFY(rig.child<QAbstractButton>("saveWebsite")->isEnabled());
        rig.type("siteTagline", QStringLiteral("Unsaved words"));

        rig.press("saveWebAddress");
        wait(e->saveAddress());
        QVERIFY(rig.sentOnce("PUT", "/hotel/site/domain"));
        // The typed name and domain go out together, and nothing of the changed design or texts is
        // among them.
        QCOMPARE(bodyText(rig.sent("PUT", "/hotel/site/domain").front()),
                 std::string(R"({"subdomain":"palmtree","customDomain":"stay.palm.test"})"));
        // The first read was the opening one, so the second comes from the address save.
        QVERIFY(rig.readAgain(2));
        QTRY_COMPARE(rig.text("siteDomainChip"), QStringLiteral("Not verified")); // a new domain, read back
        QTRY_COMPARE(rig.snackText(), QStringLiteral("Web address saved."));
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site"), 1);
        // The server still holds another tagline, so this text would be lost if the read after the
        // address save filled in more than the address.
        QCOMPARE(rig.text("siteTagline"), QStringLiteral("Unsaved words"));
        QVERIFY(rig.child<QAbstractButton>("siteDesign_luxe")->isChecked());
        QVERIFY(!rig.child<QCheckBox>("showAbout")->isChecked());
        // Waits for the address save to end before counting, so that a second request from the
        // doubled call would be in the count below.
        QTRY_VERIFY(rig.child<QAbstractButton>("saveWebAddress")->isEnabled());
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site/domain"), 1);
    }

    // The check asks about the saved domain; its message shows on a dark
    // green ground when verified, the usual one otherwise, for seven seconds
    // and as plain text; then only the address's state is read again: what
    // was typed in the address fields (or elsewhere) stays as typed, and a
    // check saves nothing.
    void domainCheck_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the saved domain left as it is
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chip");
        // The saved domain contains markup on purpose. In the snack bar it must show as typed
        // letters, which the check for plain text further down relies on.
        QTest::newRow("saved, not verified") << "" << false << "<b>palm</b>.test does not point at us yet."
                                             << "Not verified";
        QTest::newRow("saved, verified") << "" << true << "<b>palm</b>.test points at your website."
                                         << "Pointing at us";
        QTest::newRow("typed over, verified")
            << "stay.palm.test" << true << "<b>palm</b>.test points at your website."
            << "Pointing at us";
    }
    void domainCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, verified);
        QFETCH(QString, message);
        SiteRig rig(R"({"customDomain":"<b>palm</b>.test","subdomain":"palm"})");
        rig.open();
        rig.type("siteTagline", QStringLiteral("Unsaved words"));
        rig.type("siteSubdomain", QStringLiteral("palmtree"));
        // What the domain field must hold at the end: the new domain if one was typed, else the
        // saved one.
        const QString field = typed.isEmpty() ? QStringLiteral("<b>palm</b>.test") : typed;
        if (!typed.isEmpty())
            rig.type("siteCustomDomain", typed);
        rig.site.verifyNext(verified);
        rig.press("checkDomain");
        QVERIFY(rig.sentOnce("POST", "/hotel/site/domain/verify"));
        // The body is empty, so the domain in the field is not sent. The answer concerns the saved
        // one, even in the row where another was typed.
        QCOMPARE(rig.sent("POST", "/hotel/site/domain/verify").front().body, std::string("{}"));
        QTRY_COMPARE(rig.snackText(), message);
        SnackBar *bar = rig.snack();
        QCOMPARE(bar->background(),
                 verified ? ui::color(ui::ColorRole::success) : SnackBar::defaultBackground);
        QCOMPARE(bar->duration(), std::chrono::milliseconds(7000));
        QCOMPARE(bar->findChild<QLabel *>()->textFormat(), Qt::PlainText);
        QVERIFY(rig.readAgain(2));
        QFETCH(QString, chip);
        // The chip changes through the read that follows the check, hence the wait for the second
        // read just above.
        QTRY_COMPARE(rig.text("siteDomainChip"), chip);
        QTRY_VERIFY(rig.child<QAbstractButton>("checkDomain")->isEnabled());
        // That read also brings back the saved domain and name. If they were put into the fields,
        // the typing would be lost here.
        QCOMPARE(rig.text("siteCustomDomain"), field);
        QCOMPARE(rig.text("siteSubdomain"), QStringLiteral("palmtree"));
        QCOMPARE(rig.text("siteTagline"), QStringLiteral("Unsaved words"));
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site/domain"), 0);
    }

    // A check answered without words (none, or only spaces) still says how it went.
    void domainCheckWithoutMessage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("verified, no message") << R"({"verified":true})"
                                              << "Your domain points at your website.";
        QTest::newRow("not verified, blank message") << R"({"verified":false,"message":"  "})"
                                                     << "Your domain does not point at your website yet.";
    }
    void domainCheckWithoutMessage()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        SiteRig rig(R"({"customDomain":"book.palm.test"})");
        rig.open();
        rig.server.reply("POST", "/hotel/site/domain/verify", Reply::json(answer.toStdString()));
        rig.press("checkDomain");
        QTRY_COMPARE(rig.snackText(), message);
    }

    // Only pictures up to the cap are sent; anything else is refused with a
    // message and nothing goes out.
    void pictures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QString>("refusal");  // empty: sent
        QByteArray large("\x89PNG\r\n\x1a\n");
        // The file starts with the eight bytes that mark a PNG and is filled up to 5242881 bytes,
        // one more than 5 MB. Only its size can then be the reason for refusing it, and the
        // smallest excess is what is tested.
        large.append(QByteArray(5 * 1024 * 1024 + 1 - large.size(), 'x'));
        QTest::newRow("over the cap") << large << "The picture is too large (at most 5 MB).";
        // Empty bytes make the test hand over the path of a file that was not written, so the read
        // itself fails.
        QTest::newRow("unreadable") << QByteArray() << "The picture could not be read.";
        // The file is named "cover.png" like the good one, so the refusal must come from its
        // contents and not from its name.
        QTest::newRow("no picture") << QByteArray("just some words")
                                    << "Choose a PNG, JPEG, GIF or WebP picture.";
        QTest::newRow("a picture") << pngBytes(Qt::darkCyan) << QString();
    }
    void pictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        SiteRig rig;
        WebsiteEditor *e = rig.open();
        // The record's cover is an empty string, which counts as none: the button offers to add
        // one, not to change one.
        QCOMPARE(rig.text("coverPhotoButton"), QStringLiteral("Add cover photo"));
        rig.chooser.answerOpen(bytes.isEmpty() ? dir.filePath(QStringLiteral("gone.png"))
                                               : pathWith(dir, "cover.png", bytes));
        rig.press("coverPhotoButton");
        if (refusal.isEmpty()) {
            QVERIFY(rig.sentOnce("POST", "/product-images/upload"));
            QTRY_COMPARE(rig.text("coverPhotoButton"), QStringLiteral("Change cover photo"));
            QCOMPARE(e->draft().heroImageUrl, std::optional(QString::fromStdString(rig.photo("new"))));
            QVERIFY(rig.shown("removeCoverPhoto"));
            return;
        }
        QTRY_COMPARE(rig.snackText(), refusal);
        // After a refusal the button must work again, so that another picture can be chosen.
        QTRY_VERIFY(rig.child<QAbstractButton>("coverPhotoButton")->isEnabled());
        // A pause before counting, since a request sent by mistake would otherwise be missed.
        rig.settle();
        QCOMPARE(rig.server.countOf("POST", "/product-images/upload"), 0);
        QCOMPARE(e->draft().heroImageUrl, std::nullopt);
    }

    // A failed load shows the failure with "Retry" and nothing to save; a
    // refused save keeps every value and says why.
    void failedLoadAndRefusedSave()
    {
        SiteRig rig;
        // Refuses the next read only, so the "Retry" further down gets the real record.
        rig.site.refuseNext("GET /hotel/site", 503, "The site service is resting.");
        // Opened through the base rig, because SiteRig::open would wait for a load that does not
        // come and then end the run.
        auto *e = rig.ScreenRig::open<WebsiteEditor>();
        QTRY_VERIFY(rig.failedToLoad());
        QCOMPARE(rig.text("emptyStateTitle"), QStringLiteral("Could not load"));
        QCOMPARE(rig.text("emptyStateMessage"), QStringLiteral("The site service is resting."));
        QVERIFY(!rig.shown("saveWebsite"));
        // The buttons are hidden, so the two saves are called directly. Without a loaded record
        // they must send nothing, or blanks would replace the texts stored on the server.
        wait(e->saveWebsite());
        wait(e->saveAddress());
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site"), 0);
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site/domain"), 0);
        rig.press("emptyStateAction");
        QTRY_VERIFY(e->loaded());
        QVERIFY(rig.shown("saveWebsite"));

        rig.type("siteTagline", QStringLiteral("Right on the beach"));
        rig.press("siteDesign_modern");
        rig.site.refuseNext("PUT /hotel/site", 422, "Tagline is too long.");
        rig.press("saveWebsite");
        QTRY_COMPARE(rig.snackText(), QStringLiteral("Tagline is too long."));
        QTRY_VERIFY(rig.child<QAbstractButton>("saveWebsite")->isEnabled());
        // The label must be back to its usual words along with the enabled button, so the save can
        // be pressed again.
        QCOMPARE(rig.text("saveWebsite"), QStringLiteral("Save website"));
        QCOMPARE(rig.text("siteTagline"), QStringLiteral("Right on the beach"));
        QVERIFY(rig.child<QAbstractButton>("siteDesign_modern")->isChecked());
        rig.settle();
        // The failed read and its retry. A refused save does not read the record again, and that
        // is why the typed values stay.
        QCOMPARE(rig.server.countOf("GET", "/hotel/site"), 2);

        // Offline: the failure's own text, prefixed, in place of the editor.
        SiteRig offline;
        // No answer at all, in contrast to the 503 above. There the service's own words were shown
        // alone; here the text is the client's and carries the "Could not load" prefix.
        offline.server.reply("GET", "/hotel/site", Reply::drop());
        offline.ScreenRig::open<WebsiteEditor>();
        QTRY_VERIFY_WITH_TIMEOUT(offline.failedToLoad(), 10000);
        QCOMPARE(offline.text("emptyStateMessage"),
                 QStringLiteral("Could not load: No connection to the server."));
    }

    // Of two reads in flight, the answer to the newer one stays on the screen.
    void newestReadWins()
    {
        // The record needs a domain of its own, otherwise there would be no check button to press.
        SiteRig rig(R"({"customDomain":"book.palm.test"})");
        rig.open();
        // Holds back the read that follows the address save for 800 ms, long enough for the check
        // and its own read to overtake it.
        rig.site.delayNextRead(800);
        rig.press("saveWebAddress");
        QVERIFY(rig.readAgain(2)); // slow, holding "not verified"
        rig.site.verifyNext(true);
        rig.press("checkDomain");
        QVERIFY(rig.readAgain(3));
        QTRY_COMPARE(rig.text("siteDomainChip"), QStringLiteral("Pointing at us"));
        QTRY_VERIFY(rig.child<QAbstractButton>("saveWebAddress")->isEnabled()); // the slow answer landed
        // The comparison that counts: it is the same text as two lines above, but now the older
        // answer has arrived and must not have put "Not verified" back.
        QCOMPARE(rig.text("siteDomainChip"), QStringLiteral("Pointing at us"));
    }

    // Tab reaches every control in order of the page; Enter and Space
    // choose a design card and a colour.
    void keyboard()
    {
        // The cover, the photo and the domain are in the record so that "removeCoverPhoto",
        // "removeGalleryPhoto" and "checkDomain" are there to be reached.
        SiteRig rig(R"({"heroImageUrl":"h.png","gallery":["a.png"],"customDomain":"book.palm.test"})");
        rig.open();
        QWidget *window = rig.navigator.window();
        window->show();
        window->activateWindow();
        // Keyboard focus exists only in an active window, so without this wait the Tab presses
        // would have no widget to go to.
        QVERIFY(QTest::qWaitForWindowActive(window));
        rig.child<QWidget>("siteDesign_classic")->setFocus();
        QTRY_VERIFY(rig.child<QWidget>("siteDesign_classic")->hasFocus());
        QStringList reached;
        // Tab wraps round at the end of the page, so the walk stops when a name comes up a second
        // time. The two limits end it in case it does not come round.
        for (int i = 0; i < 60 && reached.size() < 40; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (!f || reached.contains(f->objectName()))
                break;
            reached << f->objectName();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        const QStringList expected{
            "siteDesign_classic", "siteDesign_luxe",    "siteDesign_coastal", "siteDesign_modern",
            "siteSubdomain",      "siteCustomDomain",   "checkDomain",        "saveWebAddress",
            "coverPhotoButton",   "removeCoverPhoto",   "siteTagline",        "siteAbout",
            "showAbout",          "brandColour1",       "brandColour8",       "defaultBrandColour",
            "addGalleryPhoto",    "removeGalleryPhoto", "showGallery",        "siteWhatsapp",
            "siteFacebook",       "siteInstagram",      "saveWebsite"};
        // Starts at -1, which is also what indexOf gives for a name not found. A control that was
        // not reached therefore fails the same comparison as one out of order.
        qsizetype last = -1;
        // Other stops in between are allowed: the list names only the first and the eighth swatch,
        // and those between them may be reached as well.
        for (const QString &name : expected) {
            const qsizetype at = reached.indexOf(name);
            QVERIFY2(at > last, qPrintable(name + QStringLiteral(" in ") + reached.join(u' ')));
            last = at;
        }
        auto *coastal = rig.child<QAbstractButton>("siteDesign_coastal");
        coastal->setFocus();
        QTest::keyClick(coastal, Qt::Key_Return);
        QVERIFY(coastal->isChecked());
        auto *swatch = rig.child<QAbstractButton>("brandColour3");
        swatch->setFocus();
        QTest::keyClick(swatch, Qt::Key_Space);
        QTRY_VERIFY(swatch->isChecked());
        // The draft is asked as well as the buttons, so a card that only looks chosen would not
        // pass.
        QCOMPARE(rig.findEditor()->draft().templateId, QStringLiteral("coastal"));
        QCOMPARE(rig.findEditor()->draft().themeColor, std::optional(QStringLiteral("#0D47A1")));

        // Enter in an address field saves the address alone, in a website field the website.
        auto *name = rig.child<QLineEdit>("siteSubdomain");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(rig.sentOnce("PUT", "/hotel/site/domain"));
        // The save must have ended before the next key press, or the counts that follow could mix
        // up the two saves.
        QTRY_VERIFY(rig.child<QAbstractButton>("saveWebAddress")->isEnabled());
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site"), 0);
        auto *tagline = rig.child<QLineEdit>("siteTagline");
        tagline->setFocus();
        QTest::keyClick(tagline, Qt::Key_Return);
        QVERIFY(rig.sentOnce("PUT", "/hotel/site"));
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site/domain"), 1);
        QTRY_VERIFY(rig.child<QAbstractButton>("saveWebsite")->isEnabled());

        // Ctrl+S likewise: the address from an address field, else the website.
        auto *domain = rig.child<QLineEdit>("siteCustomDomain");
        domain->setFocus();
        QTest::keyClick(domain, Qt::Key_S, Qt::ControlModifier);
        // A second save of the same kind, so sentOnce cannot serve here and the count is polled
        // for two. The count of website saves must stay at one meanwhile.
        QTRY_COMPARE(rig.server.countOf("PUT", "/hotel/site/domain"), 2);
        QTRY_VERIFY(rig.child<QAbstractButton>("saveWebAddress")->isEnabled());
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site"), 1);
        tagline->setFocus();
        QTest::keyClick(tagline, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(rig.server.countOf("PUT", "/hotel/site"), 2);
        // The address count is unchanged, so Ctrl+S in the tagline saved the website alone.
        QCOMPARE(rig.server.countOf("PUT", "/hotel/site/domain"), 2);
    }

    // The editor is made (and reads) when "Website" is chosen, dropped with
    // what was typed when another section is, and made afresh on return; one
    // closed while its read hangs shows nothing.
    void madeWhenChosen()
    {
        SiteRig rig;
        // The other sections and the lock settings are read by the surrounding page, so they need
        // answers too; empty lists are enough.
        for (const char *path : {"/hotel/room-types", "/hotel/rooms", "/hotel/channels"})
            rig.server.reply("GET", path, Reply::json("[]"));
        rig.server.reply("GET", "/hotel/lock-integration", Reply::json(R"({"connected":false})"));
        rig.ScreenRig::open<hotel::HotelManager>();
        // Looks for the content before asking whether it shows, because it may not have been made
        // yet.
        QTRY_VERIFY(rig.maybeChild<QWidget>("hotelSetupContent") && rig.shown("hotelSetupContent"));
        rig.settle();
        // Opening the setup must not read the site at all; the pause above gives a read made too
        // early time to be counted.
        QCOMPARE(rig.server.countOf("GET", "/hotel/site"), 0);
        auto choose = [&rig](const char *section) {
            rig.child<ui::SegmentedControl>("hotelSetupSection")->segment(QLatin1String(section))->click();
        };
        choose("website");
        QTRY_VERIFY(rig.findEditor() && rig.findEditor()->loaded());
        rig.type("siteTagline", QStringLiteral("Unsaved"));
        choose("rooms");
        // Checked without waiting: the editor has to be gone as soon as the other section is
        // chosen.
        QVERIFY(!rig.findEditor());
        choose("website");
        QTRY_VERIFY(rig.findEditor() && rig.findEditor()->loaded());
        QCOMPARE(rig.server.countOf("GET", "/hotel/site"), 2);
        // The text from the server, spaces included, since the field shows what was loaded and
        // trimming happens only in the body sent. "Unsaved" went with the first editor.
        QCOMPARE(rig.text("siteTagline"), QStringLiteral("  Sea views "));

        // From here on reads are left without an answer, so the editor made next is still waiting
        // when the page is closed.
        rig.site.setHanging("GET /hotel/site", true);
        choose("rooms");
        choose("website");
        QVERIFY(rig.readAgain(3));
        rig.closeTop();
        rig.site.setHanging("GET /hotel/site", false);
        // Answers the read whose editor is gone. A handler still bound to the old page would be
        // run by this.
        rig.server.answerHung(Reply::json(kSite));
        rig.settle();
        // No page is open, and the late answer has not brought one back.
        QVERIFY(!rig.navigator.top());
    }

    // A save or check whose answer comes after the editor closed changes
    // and shows nothing.
    void answerAfterClose_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("button");
        QTest::newRow("website") << "PUT /hotel/site"
                                 << "saveWebsite";
        QTest::newRow("address") << "PUT /hotel/site/domain"
                                 << "saveWebAddress";
        QTest::newRow("check") << "POST /hotel/site/domain/verify"
                               << "checkDomain";
    }
    void answerAfterClose()
    {
        QFETCH(QString, request);
        QFETCH(QString, button);
        const QStringList methodAndPath = request.split(u' ');
        // The domain is needed for the "check" row, whose button shows only when one is filled in.
        SiteRig rig(R"({"customDomain":"book.palm.test"})");
        rig.open();
        rig.site.setHanging(request.toStdString(), true);
        rig.press(qPrintable(button));
        // The request must have reached the server before the page closes, otherwise there would
        // be no late answer to test.
        QVERIFY(rig.sentOnce(qPrintable(methodAndPath[0]), qPrintable(methodAndPath[1])));
        rig.closeTop();
        rig.site.setHanging(request.toStdString(), false);
        // One answer serves all three rows. Its message would be shown by a check whose editor was
        // still open.
        rig.server.answerHung(Reply::json(R"({"verified":true,"message":"Found."})"));
        rig.settle();
        QVERIFY(!rig.navigator.top());
        // Only the opening read. An address save or a check with its editor open would read the
        // record again, so a second read would show that the late answer was still acted on.
        QCOMPARE(rig.server.countOf("GET", "/hotel/site"), 1);
    }

    void shots()
    {
        if (!shootingScreens())
            QSKIP("pictures only with TANDIVO_SHOTS_DIR");
        SiteRig rig;
        // Replaces the default record with one whose photos lie on this rig's own server, which is
        // known only now.
        rig.site.setSite(shotSite(rig));
        rig.open();
        rig.navigator.window()->show();
        QTest::qWait(1500); // the photos fetched
        shootScreen(rig.navigator.window(), QStringLiteral("website-free-address"));
        rig.type("siteCustomDomain", QStringLiteral("book.palmlodge.test"));
        auto *scroll = rig.child<QScrollArea>("websiteContent");
        QTest::qWait(200);
        auto *domainPanel = rig.child<QWidget>("siteDomainPanel");
        // mapTo gives the panel's place within the scrolled page, whatever the present scroll
        // position. Stopping 8 pixels short leaves a small margin above it in the picture.
        scroll->verticalScrollBar()->setValue(domainPanel->mapTo(scroll->widget(), QPoint()).y() - 8);
        shootScreen(rig.navigator.window(), QStringLiteral("website-own-domain"));
        scroll->ensureWidgetVisible(rig.child<QWidget>("showGallery"), 0, 40);
        shootScreen(rig.navigator.window(), QStringLiteral("website-photos"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        shootScreen(rig.navigator.window(), QStringLiteral("website-contact"));
        // A record without a shared domain needs a load of its own, so it gets a second rig.
        SiteRig noBase(R"({"subdomain":"palm"})");
        noBase.open();
        noBase.navigator.window()->show();
        QTest::qWait(200);
        auto *panel = noBase.child<QWidget>("siteDomainPanel");
        auto *noBaseScroll = noBase.child<QScrollArea>("websiteContent");
        noBaseScroll->verticalScrollBar()->setValue(panel->mapTo(noBaseScroll->widget(), QPoint()).y() - 8);
        shootScreen(noBase.navigator.window(), QStringLiteral("website-no-shared-domain"));
    }
};

QTEST_MAIN(TestHotelWebsite)
#include "tst_hotel_website.moc"
