// Showing 20,000 sales documents from one answer as the sales list does:
// the answer parsed, made into records, the tab's documents picked, the
// model reset and the visible rows of the list painted, against the bare
// parse of the same answer. The table paints only the rows in view: no
// widget is made per row.

#include "bench_ratio.h"
#include "paired_rounds.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "features/sales/sales_list_model.h"
#include "features/sales/sales_list_rules.h"
#include "services/sales/sales_documents_service.h"
#include "shared/ui/record_list_view.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <memory>

namespace {

using namespace tandivo;

constexpr int kDocuments = 20000;

// Appended, not "..." + std::string: g++ 12 warns of an overlapping copy in release.
std::string text(std::string_view head, int n, std::string_view tail = {})
{
    std::string out(head);
    out.append(std::to_string(n)).append(tail);
    return out;
}

std::string answer()
{
    namespace bj = boost::json;
    const char *types[] = {"INVOICE", "INVOICE", "QUOTATION", "LAYBY"};
    const char *statuses[] = {"CONFIRMED", "PAID", "PARTIALLY_PAID", "CANCELLED", "REFUNDED", "DRAFT"};
    bj::array docs;
    docs.reserve(kDocuments);
    for (int i = 0; i < kDocuments; ++i) {
        bj::value customer = nullptr;
        if (i % 7 != 0)
            customer = bj::object{{"id", text("cust-", i % 500)},
                                  {"name", text("Customer ", i % 500)},
                                  {"phone", text("+233 24 000 ", i % 500)},
                                  {"email", text("c", i % 500, "@example.com")}};
        bj::array lines;
        for (int l = 0; l < 2; ++l)
            lines.push_back(bj::object{{"id", text(text("l", i, "-"), l)},
                                       {"productId", text("p", l)},
                                       {"variantId", nullptr},
                                       {"description", text("Product ", (i + l) % 300)},
                                       {"quantity", 1 + l},
                                       {"unitPrice", 12.5 + l},
                                       {"discountPct", 0},
                                       {"taxRate", 15},
                                       {"lineTotal", (12.5 + l) * (1 + l)}});
        docs.push_back(bj::object{{"id", text("so-", i)},
                                  {"orderNo", text("INV-", i)},
                                  {"type", types[i % 4]},
                                  {"status", statuses[i % 6]},
                                  {"branchId", "br-accra"},
                                  {"customerId", customer.is_null() ? bj::value(nullptr) : customer.at("id")},
                                  {"customer", customer},
                                  {"subtotal", 37.5},
                                  {"taxTotal", 5.63},
                                  {"total", 43.13},
                                  {"amountPaid", i % 3 ? 0.0 : 43.13},
                                  {"currency", "GHS"},
                                  {"fxRate", 1},
                                  {"createdAt", "2026-03-05T14:05:00Z"},
                                  {"user", bj::object{{"id", "u1"}, {"name", "Akosua Mensah"}}},
                                  {"lines", std::move(lines)}});
    }
    return json::writeJson(bj::value(std::move(docs)));
}

struct Fixture
{
    std::string text = answer();
    sales::SalesListModel model;
    ui::RecordListView view{QStringLiteral("salesList")};
    QPixmap canvas{1334, 560};

    Fixture()
    {
        view.setModel(&model);
        view.resize(canvas.size());
        view.show();
    }
};

std::unique_ptr<Fixture> g_fixture;

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        boost::json::value v = boost::json::parse(g_fixture->text);
        benchmark::DoNotOptimize(v);
    }
}

void BM_ShowList(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        const boost::json::value v = boost::json::parse(f.text);
        sales::VisibleDocuments visible = sales::visibleDocuments(
            SalesDocumentsService::documentsOf(v), QString(), QStringLiteral("INVOICE"), false);
        f.model.setRecords(std::move(visible.orders));
        f.view.showRecords();
        f.view.table()->viewport()->render(&f.canvas);
        benchmark::DoNotOptimize(f.canvas);
    }
}

constexpr int kRounds = 7;
const tandivo::bench::Pair kPair{"BM_ShowList", BM_ShowList, "BM_BareParse", BM_BareParse};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_fixture = std::make_unique<Fixture>();
    tandivo::bench::registerPairedRounds(kPair, kRounds, 3);
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        return tandivo::bench::medianRatio(t, kPair, kRounds);
    });
    g_fixture.reset();
    return rc;
}
