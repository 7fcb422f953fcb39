// The serial-number dialog with 1,000 serial-numbered units, the most one
// line may hold: opened (built, shown and painted) and a serial typed into
// the 500th unit (written and painted); against the same two steps on a
// bare QTableView of the same rows in a plain dialog, in paired rounds.
// Before the rounds, one run gives the longest time the interface thread
// was held by a step, printed as "check" lines (at most 50 ms each). The
// ratio is the median of the rounds' time(dialog)/time(bare table).

#include "bench_ratio.h"
#include "paired_rounds.h"

#include "features/pos/checkout/serial_capture_dialog.h"
#include "shared/ui/line_table.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace tandivo;

namespace {

constexpr int kUnits = 1000;
const QSize kSize(900, 640);

struct StepTimes
{
    qint64 openMs = 0;
    qint64 typeMs = 0;
};

// The baseline: the rows' texts, nothing else.
class BareUnits : public QAbstractTableModel
{
public:
    BareUnits()
    {
        for (int k = 1; k <= kUnits; ++k)
            m_captions << QStringLiteral("Serial %1 of %2").arg(k).arg(kUnits);
        m_serials.resize(kUnits);
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kUnits; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case 0:
            return QStringLiteral("Phone X 128 GB");
        case 1:
            return m_captions.at(index.row());
        default:
            return m_serials.at(index.row());
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        m_serials[index.row()] = value.toString();
        Q_EMIT dataChanged(index, index);
        return true;
    }

private:
    QStringList m_captions;
    QStringList m_serials;
};

QPixmap &canvas()
{
    static QPixmap pixmap(kSize);
    return pixmap;
}

void paint(QWidget &w)
{
    w.render(&canvas());
    benchmark::DoNotOptimize(canvas());
}

StepTimes dialogSteps()
{
    StepTimes t;
    QElapsedTimer clock;
    clock.start();
    pos::SerialCaptureDialog dialog({{QStringLiteral("Phone X 128 GB"), kUnits, 12}});
    dialog.resize(kSize);
    dialog.show();
    QCoreApplication::processEvents();
    paint(dialog);
    t.openMs = clock.elapsed();

    clock.restart();
    dialog.setSerial(0, kUnits / 2, QStringLiteral("SN-0500"));
    dialog.table()->scrollTo(dialog.table()->model()->index(dialog.rowOf(0, kUnits / 2), 2));
    paint(dialog);
    t.typeMs = clock.elapsed();
    if (dialog.unit(0, kUnits / 2).serial != QStringLiteral("SN-0500"))
        std::abort();
    return t;
}

StepTimes bareSteps()
{
    StepTimes t;
    QElapsedTimer clock;
    clock.start();
    QDialog dialog;
    BareUnits model;
    auto *view = new QTableView(&dialog);
    view->setModel(&model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(42);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(view);
    dialog.resize(kSize);
    dialog.show();
    QCoreApplication::processEvents();
    paint(dialog);
    t.openMs = clock.elapsed();

    clock.restart();
    const QModelIndex cell = model.index(kUnits / 2, 2);
    model.setData(cell, QStringLiteral("SN-0500"), Qt::EditRole);
    view->scrollTo(cell);
    paint(dialog);
    t.typeMs = clock.elapsed();
    return t;
}

void BM_BareUnits(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSteps());
}

void BM_SerialDialog(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dialogSteps());
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_SerialDialog", BM_SerialDialog, "BM_BareUnits", BM_BareUnits};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    // Warm: fonts, style sheet and the views' first polish.
    (void)dialogSteps();
    (void)bareSteps();
    const StepTimes bare = bareSteps();
    const StepTimes watched = dialogSteps();
    std::printf("bare table of %d units: open %lld ms, serial typed %lld ms\n", kUnits,
                static_cast<long long>(bare.openMs), static_cast<long long>(bare.typeMs));
    std::printf("serial dialog of %d units: open %lld ms, serial typed %lld ms\n", kUnits,
                static_cast<long long>(watched.openMs), static_cast<long long>(watched.typeMs));
    bench::registerPairedRounds(kPair, kRounds, 3);
    return bench::runAndPrintRatio(argc, argv, [&watched](const bench::Times &t) {
        std::printf("check serial-dialog-open-ms %lld 50\n", static_cast<long long>(watched.openMs));
        std::printf("check serial-dialog-type-ms %lld 50\n", static_cast<long long>(watched.typeMs));
        return bench::medianRatio(t, kPair, kRounds);
    });
}
