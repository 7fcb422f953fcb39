// The phone directory over 20,000 contacts (the service's search answering
// all of them) and the diary over 5,000 entries, read from a server in a
// child process on loopback as the screen reads them (streamed, made into
// records on a thread of their own), the diary's groups made, the models
// reset and the rows in view painted; against the bare work on one thread:
// the same answers received whole and parsed. Also prints the longest stall
// of the interface thread while both lists open (the worst of the rounds,
// after a first opening that makes what the others reuse) as a
// "check" line for scripts/bench.

#include "bench_ratio.h"
#include "child_service.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"
#include "features/diary/entries/diary_model.h"
#include "services/diary/diary_service.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace tandivo;
namespace bj = boost::json;

constexpr int kContacts = 20000;
constexpr int kEntries = 5000;
// The most that serveWhole hands to the socket in one call.
constexpr size_t kChunkBytes = 256 * 1024;

// Joins a head, a number and an optional tail: text("Company ", 12, " Ltd") gives "Company 12
// Ltd".
std::string text(std::string_view head, int n, std::string_view tail = {})
{
    std::string out(head);
    out.append(std::to_string(n)).append(tail);
    return out;
}

// Made on the first call and kept until exit, which serveWhole relies on, as it holds a reference
// to the text and not a copy.
const std::string &contactsAnswer()
{
    static const std::string out = [] {
        const char *categories[] = {"Supplier", "Customer", "Staff", "Bank", "Government", "Other", "Landlord"};
        bj::array all;
        all.reserve(kContacts);
        // The remainders vary which fields are filled. Contact 15 has an altPhone (15 % 3 is 0),
        // notes (15 % 5 is 0), a role (odd) and the category "Customer" (15 % 7 is 1); contact 16
        // has the first three empty and is "Staff".
        for (int i = 0; i < kContacts; ++i)
            all.push_back(bj::object{{"id", text("contact-", i)},
                                     {"name", text("Contact ", i, " Mensah")},
                                     {"phone", text("+233 24 ", 1000000 + i)},
                                     {"altPhone", i % 3 ? "" : "020 555 0192"},
                                     {"email", text("c", i, "@example.com")},
                                     {"company", text("Company ", i % 700, " Ltd")},
                                     {"role", i % 2 ? "Sales rep" : ""},
                                     {"address", "High Street, Accra"},
                                     {"notes", i % 5 ? "" : "Call before noon"},
                                     {"category", categories[i % 7]}});
        // Moved into the value, so the 20,000 objects are not copied just to be written out.
        return json::writeJson(bj::value(std::move(all)));
    }();
    return out;
}

const std::string &diaryAnswer()
{
    static const std::string out = [] {
        const char *priorities[] = {"low", "normal", "high"};
        bj::array all;
        all.reserve(kEntries);
        // Every sixth entry has no date. Both branches are wrapped in bj::value because a bare
        // literal and nullptr would meet as a const char*, and the missing date would be a null
        // pointer instead of a JSON null. Entry 12 has a null date, notes, the priority "low" and
        // is done.
        for (int i = 0; i < kEntries; ++i)
            all.push_back(bj::object{{"id", text("diary-", i)},
                                     {"title", text("Call supplier about order ", i)},
                                     {"notes", i % 4 ? "" : "Ask for the new price list"},
                                     {"date", i % 6 ? bj::value("2026-03-05T00:00:00.000") : bj::value(nullptr)},
                                     {"priority", priorities[i % 3]},
                                     {"done", i % 3 == 0}});
        return json::writeJson(bj::value(std::move(all)));
    }();
    return out;
}

// The body is captured by reference and must outlive the server; both callers pass a function's
// static string.
void serveWhole(httplib::Server &server, const char *path, const std::string &body)
{
    server.Get(path, [&body](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [&body](size_t offset, size_t length, httplib::DataSink &sink) {
                                     // Called again with a growing offset until the whole length
                                     // is sent. A body of 600,000 bytes goes out in pieces of
                                     // 262,144, 262,144 and 75,712; a failed write returns false,
                                     // which ends the sending.
                                     return sink.write(body.data() + offset, std::min(length, kChunkBytes));
                                 });
    });
}

// Returns the port for the client and stores the child's id for main to stop it by.
int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        httplib::Server server;
        serveWhole(server, "/contacts", contactsAnswer());
        serveWhole(server, "/diary", diaryAnswer());
        // Bound before it is announced, since the system picks the port and the number is not
        // known until then. The next call serves requests and does not return while the server
        // runs.
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

struct Fixture
{
    explicit Fixture(int port)
        : client(QStringLiteral("http://127.0.0.1:%1").arg(port)),
          contacts({{.title = QString(), .text = [](const Contact &c) { return c.badge(); }},
                    {.title = QStringLiteral("Name"), .text = [](const Contact &c) { return c.name; }},
                    {.title = QStringLiteral("Phone and details"),
                     .text = [](const Contact &c) { return c.subtitle(); }}}),
          entries([] { return QDateTime::currentDateTime(); }, nullptr)
    {
        client.setTimeout(std::chrono::minutes(2));
        contactView.setModel(&contacts);
        diaryView.setModel(&entries);
        // Both views get the size of the canvas they are rendered to and are shown once; the
        // rounds change just their records.
        for (ui::RecordListView *v : {&contactView, &diaryView}) {
            v->resize(canvas.size());
            v->show();
        }
    }

    // The models are declared before the views, so the views are destroyed first and never point
    // at a dead model. The canvas comes last but has its initialiser, so the constructor's body
    // can already use its size.
    ApiClient client;
    ui::RecordModel<Contact> contacts;
    diary::DiaryModel entries;
    ui::RecordListView contactView{QStringLiteral("contactList")};
    ui::RecordListView diaryView{QStringLiteral("diaryList")};
    QPixmap canvas{1334, 560};
};

// Benchmark functions receive nothing but their State, so they reach the fixture through this
// pointer. It must be set before the rounds and cleared while the QApplication still exists, as it
// owns widgets.
std::unique_ptr<Fixture> g_fixture;
// One entry for each timed opening; main leaves its first opening out.
std::vector<qint64> g_stallsMs;

// The client is taken by reference and must live until the task ends; the path is a copy, so the
// caller's string may go while the task is suspended.
QCoro::Task<QByteArray> receiveWhole(ApiClient &client, QString path)
{
    // Shared, because the sink is moved into getStreamed while the bytes are still needed here
    // once it has finished.
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(path, {}, std::move(keep));
    co_return std::move(*body);
}

// The answers are fetched one after the other, and each is parsed on this thread after its last
// byte has come. No records are made and nothing is painted, so the ratio also holds what those
// cost.
void BM_BareReceiveAndParse(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        for (const char *path : {"/contacts", "/diary"}) {
            const QByteArray body =
                test::wait(receiveWhole(f.client, QString::fromLatin1(path)), std::chrono::minutes(2));
            const bj::value v = json::parse(body);
            benchmark::DoNotOptimize(v);
        }
    }
}

// Both lists opened and painted, as DirectoryTab::load and DiaryTab::load
// do; the longest stall meanwhile.
qint64 openLists()
{
    Fixture &f = *g_fixture;
    // Started before the first request and read after the last paint, so a stall in the loading,
    // the model resets or the painting is caught.
    const bench::StallWatch stall;
    QList<Contact> contacts = test::wait(ContactsService(f.client).contacts(QString()), std::chrono::minutes(2));
    // The list is not needed afterwards, so it is moved into the model.
    f.contacts.setRecords(std::move(contacts));
    f.contactView.showRecords();
    // Rendering to the canvas makes the visible rows paint now, inside the measured time, instead
    // of whenever the window system asks.
    f.contactView.table()->viewport()->render(&f.canvas);
    const QList<DiaryEntry> entries = test::wait(DiaryService(f.client).entries(), std::chrono::minutes(2));
    f.entries.setRecords(diary::diaryRows(entries));
    f.diaryView.showRecords();
    f.diaryView.table()->viewport()->render(&f.canvas);
    benchmark::DoNotOptimize(f.canvas);
    return stall.longestStallMs();
}

// Empties both models, so that each opening starts from empty lists. It runs with the clock
// paused, or the emptying would count as part of opening.
void closeLists()
{
    g_fixture->contacts.setRecords({});
    g_fixture->entries.setRecords({});
}

void BM_OpenLists(benchmark::State &state)
{
    for (auto _ : state) {
        g_stallsMs.push_back(openLists());
        state.PauseTiming();
        closeLists();
        state.ResumeTiming();
    }
}

constexpr int kRounds = 5;
const tandivo::bench::Pair kPair{"BM_OpenLists", BM_OpenLists, "BM_BareReceiveAndParse", BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    // Both answers are made before the child starts, so it inherits them ready and the first
    // request does not wait for them to be built. The child also starts before the QApplication,
    // so it carries none of Qt's state or threads.
    contactsAnswer();
    diaryAnswer();
    pid_t child = 0;
    const int port = startServer(&child);
    QApplication app(argc, argv);
    std::printf("answers: %d contacts %.1f MB, %d diary entries %.1f MB\n", kContacts,
                double(contactsAnswer().size()) / 1e6, kEntries, double(diaryAnswer().size()) / 1e6);
    g_fixture = std::make_unique<Fixture>(port);
    // The first opening makes what every later one reuses (fonts, styles,
    // the views' first layout): a one-off, not a stall of each opening.
    const qint64 firstStall = openLists();
    closeLists();
    std::printf("first opening (not counted): longest stall %lld ms\n", static_cast<long long>(firstStall));
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    // Runs once the rounds are over, when g_stallsMs holds their stalls.
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
        std::printf("longest stalls by round (ms):");
        for (qint64 s : g_stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\ncheck diary-lists-longest-stall-ms %lld 50\n",
                    static_cast<long long>(*std::max_element(g_stallsMs.begin(), g_stallsMs.end())));
        return ratio;
    });
    // The views and the client go while the application and the server still exist. The child is
    // then told to stop and waited for, so that it does not remain as a zombie.
    g_fixture.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
