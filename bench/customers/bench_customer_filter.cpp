// Filtering 50,000 customers as the customer book does when a text is typed:
// its list model and the filter of its shown list (a table at 1334x560, laid
// out and painted), against a bare lower-cased substring scan of the same
// joined texts. Also prints, as "check" lines for scripts/bench, the longest
// stall of the interface thread (a 5 ms heartbeat) when the book is shown
// and after the first key of a search, in the book and in the customer picker
// of the till and the sales editor (50,000 rows), each the worst of five tries (a user meets every one).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "touched_canvas.h"

#include "features/customers/customer_list_model.h"
#include "features/customers/customer_rows.h"
#include "shared/pickers/customer_pick_texts.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/pick_rows.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_proxy.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace tandivo;

constexpr int kCustomers = 50000;

const QStringList kTyped{QStringLiteral("kwame"), QStringLiteral("024 5"), QStringLiteral("@gmail"),
                         QStringLiteral("tema, greater"), QStringLiteral("zzz")};
// A first key that leaves most of the book: every row it hides goes at once.
const QString kFirstKey = QStringLiteral("a");

QList<Customer> customers()
{
    const QStringList first{QStringLiteral("Kwame"), QStringLiteral("Abena"), QStringLiteral("Yaw"),
                            QStringLiteral("Efua"),  QStringLiteral("Kofi"),  QStringLiteral("Akosua")};
    const QStringList last{QStringLiteral("Mensah"), QStringLiteral("Owusu"), QStringLiteral("Boateng"),
                           QStringLiteral("Asante"), QStringLiteral("Appiah")};
    const QStringList towns{QStringLiteral("Accra"), QStringLiteral("Kumasi"), QStringLiteral("Tema"),
                            QStringLiteral("Takoradi"), QStringLiteral("Tamale")};
    const QStringList regions{QStringLiteral("Greater Accra"), QStringLiteral("Ashanti"),
                              QStringLiteral("Western"), QStringLiteral("Northern")};
    QList<Customer> out;
    out.reserve(kCustomers);
    for (int i = 0; i < kCustomers; ++i) {
        Customer c;
        c.id = QStringLiteral("cust-%1").arg(i);
        c.name = first[i % first.size()] + QLatin1Char(' ') + last[(i / 7) % last.size()] +
                 QStringLiteral(" %1").arg(i);
        if (i % 5 == 0) {
            c.type = QStringLiteral("Company");
            c.companyName = c.name + QStringLiteral(" Trading Ltd");
        }
        c.phone = QStringLiteral("024 %1 %2")
                      .arg(i % 1000, 3, 10, QLatin1Char('0'))
                      .arg(i % 9973, 4, 10, QLatin1Char('0'));
        if (i % 3 == 0)
            c.mobile = QStringLiteral("020 %1").arg(i, 7, 10, QLatin1Char('0'));
        c.whatsappNumber = c.phone;
        if (i % 2 == 0)
            c.email = QStringLiteral("customer%1@%2.com").arg(i).arg(i % 4 == 0 ? u"gmail" : u"yahoo");
        c.city = towns[i % towns.size()];
        c.region = regions[i % regions.size()];
        c.creditLimit = i % 4 == 0 ? 1500 : 0;
        out.push_back(std::move(c));
    }
    return out;
}

struct Book
{
    customers::CustomerListModel model;
    ui::RecordListView view{QStringLiteral("customerList")};
    QPixmap canvas = bench::touchedCanvas(1334, 560);
    QList<QString> joined; // the baseline's texts
    QList<PickItem> pickItems;
    PickRowList pickList;

    Book()
    {
        QList<Customer> all = customers();
        for (const Customer &c : all) {
            joined.push_back(customers::searchKey(c));
            // As the till's customer row offers them.
            pickItems.push_back(
                PickItem{c.name, c.phone.value_or(QString()) + QLatin1Char(' ') + c.email.value_or(QString()),
                         c.phone.value_or(QString())});
        }
        model.setCustomers(std::move(all));
        view.setModel(&model);
        view.resize(canvas.size());
        view.show();
        view.showRecords();
        pickList.resize(420, 320);
        pickList.show();
    }

    // What the customer book does for a typed text (CustomersScreen::applySearch),
    // then the table's layout and paint.
    void type(const QString &typed)
    {
        const QString query = customers::searchQuery(typed);
        if (query.isEmpty()) {
            view.proxy()->setRowFilter({});
        } else {
            customers::CustomerListModel *m = &model;
            view.proxy()->setRowFilter([m, query](int row) { return m->matches(row, query); });
        }
        view.showRecords();
        QCoreApplication::processEvents();
        view.table()->viewport()->render(&canvas);
    }

    // What the picker does for a typed text (SearchPickerField::refreshRows).
    void pick(const QString &typed)
    {
        pickList.setRows(pickRows(pickItems, typed, PickRowRules{.noneLabel = QStringLiteral("Walk-in")}));
        pickList.viewport()->render(&canvas);
    }
};

std::unique_ptr<Book> g_book;

void BM_BareScan(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &typed : kTyped) {
            const QString needle = typed.toLower();
            int hits = 0;
            for (const QString &text : g_book->joined)
                hits += text.contains(needle) ? 1 : 0;
            benchmark::DoNotOptimize(hits);
        }
    }
}

void BM_FilterBook(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &typed : kTyped) {
            g_book->type(typed);
            benchmark::DoNotOptimize(g_book->view.table()->model()->rowCount());
        }
        state.PauseTiming();
        g_book->type(QString()); // the next round starts from the whole book again
        state.ResumeTiming();
    }
}

// The longest stall of the interface thread while `key` runs and the event
// loop then turns for 200 ms (a batched layout goes on in later turns);
// the worst of five tries, each after `reset`.
qint64 keyStallMs(const std::function<void()> &key, const std::function<void()> &reset)
{
    std::vector<qint64> stalls;
    for (int i = 0; i < 5; ++i) {
        reset();
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        const bench::StallWatch watch;
        key();
        QEventLoop loop;
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
        stalls.push_back(watch.longestStallMs());
    }
    std::sort(stalls.begin(), stalls.end());
    return stalls.back();
}

constexpr int kRounds = 9;
const tandivo::bench::Pair kPair{"BM_FilterBook", BM_FilterBook, "BM_BareScan", BM_BareScan};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_book = std::make_unique<Book>();
    // The book shown anew: its rows (the search texts) made off the
    // interface thread, as the book does, then the table reset and painted.
    const customers::CustomerListModel::Rows rows =
        customers::CustomerListModel::rowsFor(g_book->model.records());
    const qint64 openStall = keyStallMs(
        [&rows] {
            g_book->model.setRows(rows);
            g_book->view.showRecords();
            g_book->view.table()->viewport()->render(&g_book->canvas);
        },
        [] { g_book->model.setCustomers({}); });
    const qint64 bookStall = keyStallMs([] { g_book->type(kFirstKey); }, [] { g_book->type(QString()); });
    const qint64 pickerStall = keyStallMs([] { g_book->pick(kFirstKey); }, [] { g_book->pick(QString()); });
    // The picker given the book, as the sales editor's customer choice does.
    SearchPickerField field;
    const QList<Customer> book = g_book->model.records();
    const qint64 optionsStall = keyStallMs(
        [&field, &book] {
            field.setOptions<Customer>(book, std::nullopt,
                                       {.labelOf = [](const Customer &c) { return c.name; },
                                        .searchTextOf = customerSearchText,
                                        .subtitleOf = customerContact,
                                        .onChanged = [](std::optional<Customer>) {},
                                        .onCreate = {}});
        },
        [&field] {
            field.setOptions<Customer>({}, std::nullopt,
                                       {.labelOf = [](const Customer &c) { return c.name; },
                                        .onChanged = [](std::optional<Customer>) {}});
        });
    g_book->type(QString());
    tandivo::bench::registerPairedRounds(kPair, kRounds, 5);
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [&](const tandivo::bench::Times &t) {
        const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
        std::printf("check book-open-stall-ms %lld 50\n", static_cast<long long>(openStall));
        std::printf("check book-first-key-stall-ms %lld 50\n", static_cast<long long>(bookStall));
        std::printf("check picker-first-key-stall-ms %lld 50\n", static_cast<long long>(pickerStall));
        std::printf("check picker-options-stall-ms %lld 50\n", static_cast<long long>(optionsStall));
        return ratio;
    });
    g_book.reset();
    return rc;
}
