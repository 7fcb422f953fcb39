// Filtering 50,000 customers as the customer book does when a text is typed
// (its list model and the list's filter over the searched fields), against a
// bare lower-cased substring scan of the same joined texts.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "features/customers/customer_list_model.h"
#include "features/customers/customer_rows.h"
#include "shared/ui/record_proxy.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace tandivo;

constexpr int kCustomers = 50000;

const QStringList kTyped{QStringLiteral("kwame"), QStringLiteral("024 5"), QStringLiteral("@gmail"),
                         QStringLiteral("tema, greater"), QStringLiteral("zzz")};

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
    ui::RecordProxyModel proxy;
    QList<QString> joined; // the baseline's texts

    Book()
    {
        QList<Customer> all = customers();
        for (const Customer &c : all)
            joined.push_back(customers::searchKey(c));
        model.setCustomers(std::move(all));
        proxy.setSourceModel(&model);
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
    customers::CustomerListModel *model = &g_book->model;
    for (auto _ : state) {
        for (const QString &typed : kTyped) {
            const QString query = customers::searchQuery(typed);
            g_book->proxy.setRowFilter([model, query](int row) { return model->matches(row, query); });
            int hits = g_book->proxy.rowCount();
            benchmark::DoNotOptimize(hits);
        }
    }
}

constexpr int kRounds = 9;
const tandivo::bench::Pair kPair{"BM_FilterBook", BM_FilterBook, "BM_BareScan", BM_BareScan};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_book = std::make_unique<Book>();
    tandivo::bench::printWatched("one typed text", [] {
        customers::CustomerListModel *model = &g_book->model;
        const QString query = customers::searchQuery(kTyped.first());
        g_book->proxy.setRowFilter([model, query](int row) { return model->matches(row, query); });
        benchmark::DoNotOptimize(g_book->proxy.rowCount());
    });
    tandivo::bench::registerPairedRounds(kPair, kRounds, 5);
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        return tandivo::bench::medianRatio(t, kPair, kRounds);
    });
    g_book.reset();
    return rc;
}
