/*
 * Runs the two request-and-list views. A search or load numbers its request, awaits the API's
 * answer, parses it and builds the row texts on another thread, then puts the records in the
 * view's own optional and the rows in its model; a page of the stack is chosen from that optional.
 * The request number guards these last steps, so only the latest request changes what is shown. A
 * failed request leaves the former results standing and raises a snack bar.
 */
#include "features/stock/tracking/tracking_views.h"

#include "features/stock/tracking/track_rows.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "data/remote/api_client.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/painted_row_model.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

QProgressBar *thinBar(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // An empty range makes Qt draw a busy bar with no percentage, since a request's length is
    // unknown.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    bar->setVisible(false);
    return bar;
}

QListView *rowList(const QString &name, ui::RowTextsModel *model, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    // A view does not take ownership of its delegate, so the list is made the parent that deletes
    // it.
    list->setItemDelegate(new ui::RowDelegate(kTrackRows, list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Rows differ in height: one with a third line is taller than the 58 pixels of two, so the
    // view must ask for each size.
    list->setUniformItemSizes(false);
    // A long answer is laid out a batch at a time, between events.
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(200);
    return list;
}

struct SerialsMade
{
    QList<SerialRecord> records;
    QList<ui::RowTexts> rows;
};

struct BatchesMade
{
    QList<BatchRecord> batches;
    QList<ui::RowTexts> rows;
};

} // namespace

WarrantyLookup::WarrantyLookup(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_field(new QLineEdit(this)),
      m_searchButton(ui::button(ui::ButtonRole::filled, QStringLiteral("serialSearch"), tr("Search"), this)),
      m_hint(ui::label(tr("Type or scan a serial number first."), ui::TextRole::error, this)),
      m_progress(thinBar(QStringLiteral("serialSearching"), this)), m_stack(new QStackedWidget(this)),
      m_model(new ui::RowTextsModel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(ui::label(tr("Serial number"), ui::TextRole::label, this));
    auto *row = new QHBoxLayout;
    m_field->setObjectName(QStringLiteral("serialField"));
    m_field->setPlaceholderText(tr("Scan or type a serial, then Search"));
    m_field->addAction(icons::icon(Glyph::qrCodeScanner, 20), QLineEdit::LeadingPosition);
    row->addWidget(m_field, 1);
    row->addWidget(m_searchButton);
    column->addLayout(row);
    m_hint->setObjectName(QStringLiteral("serialHint"));
    m_hint->setVisible(false);
    column->addWidget(m_hint);
    column->addWidget(m_progress);

    m_intro = ui::label(tr("Search a serial number to check its warranty."), ui::TextRole::subtitle, m_stack);
    m_intro->setObjectName(QStringLiteral("serialIntro"));
    static_cast<QLabel *>(m_intro)->setAlignment(Qt::AlignCenter);
    m_none = new EmptyState(Glyph::searchOff, tr("No matching serial"), tr("No sold unit has that serial number."),
                            std::nullopt, {}, m_stack);
    m_none->setObjectName(QStringLiteral("noSerial"));
    m_list = rowList(QStringLiteral("serialList"), m_model, m_stack);
    m_stack->addWidget(m_intro);
    m_stack->addWidget(m_none);
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);

    // Enter starts a search even while the button is disabled, so a second one can overtake the
    // first; the request number settles which one counts.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { startDetached(search()); });
    connect(m_field, &QLineEdit::textChanged, m_hint, [this] { m_hint->setVisible(false); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { startDetached(search()); });
    setFocusProxy(m_field);
    m_field->setFocus();
}

QCoro::Task<> WarrantyLookup::search()
{
    // The view may be destroyed while an answer is awaited. This guard then turns null, and it is
    // tested after each co_await before a member is touched.
    QPointer<WarrantyLookup> self(this);
    const QString serial = m_field->text().trimmed();
    if (serial.isEmpty()) {
        // Without a serial the service would list every unit ever sold.
        m_hint->setVisible(true);
        m_field->setFocus();
        co_return;
    }
    m_hint->setVisible(false);
    // Say search 1 is waiting when Enter starts search 2: m_number is now 2, so when 1 answers, 1
    // == 2 fails, its rows are dropped, its error stays silent and the bar goes on until 2 ends.
    const int number = ++m_number;
    m_searching = true;
    m_searchButton->setEnabled(false);
    m_progress->setVisible(true);
    const ApiQuery query{{QStringLiteral("q"), serial}};
    auto fetching = m_scope.api().get(QStringLiteral("/stock/serials"), query);
    auto answer = co_await outcomeOf(std::move(fetching));
    if (!self)
        co_return;
    std::exception_ptr failure = answer.error;
    if (answer) {
        // The answer is moved into the worker and this is not captured, so the work can finish
        // even when the view is gone.
        QCoro::Task<SerialsMade> building = runOffThread([answer = std::move(*answer.value)] {
            SerialsMade made;
            made.records = serialsOf(answer);
            made.rows = serialRowTexts(made.records);
            return made;
        });
        Outcome<SerialsMade> built = co_await outcomeOf(std::move(building));
        if (!self)
            co_return;
        failure = built.error;
        if (built && number == m_number) {
            // The former records, perhaps thousands, are destroyed on another thread so the
            // interface does not stall; before the first success the optional is simply unset.
            releaseOffThread(std::exchange(m_results, std::move(built.value->records)));
            m_model->setRecords(std::move(built.value->rows));
            showResults();
        } else if (built) {
            releaseOffThread(std::move(*built.value));
        }
    }
    if (failure && number == m_number)
        showErrorSnackBar(this, failure);
    // Only the newest request clears the busy state; an older one doing so would enable the button
    // while the newer still runs.
    if (number == m_number) {
        m_searching = false;
        m_searchButton->setEnabled(true);
        m_progress->setVisible(false);
    }
}

void WarrantyLookup::showResults()
{
    // An unset optional means that no search has succeeded yet, which differs from a search that
    // found nothing.
    if (!m_results) {
        m_stack->setCurrentWidget(m_intro);
        return;
    }
    m_stack->setCurrentWidget(m_results->isEmpty() ? m_none : static_cast<QWidget *>(m_list));
}

ExpiringStock::ExpiringStock(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_horizonBox(new QComboBox(this)), m_refresh(new QToolButton(this)),
      m_progress(thinBar(QStringLiteral("batchesLoading"), this)), m_stack(new QStackedWidget(this)),
      m_blank(new QWidget(m_stack)), m_noneHolder(new QWidget(m_stack)), m_model(new ui::RowTextsModel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->addWidget(ui::label(tr("Expiring within "), ui::TextRole::body, this));
    m_horizonBox->setObjectName(QStringLiteral("expiryHorizon"));
    for (const Horizon &h : expiryHorizons())
        m_horizonBox->addItem(h.label, h.days);
    // findData gives -1 when no entry has m_horizon's days, and the box would then show no choice;
    // m_horizon starts at 90.
    m_horizonBox->setCurrentIndex(m_horizonBox->findData(m_horizon));
    row->addWidget(m_horizonBox);
    row->addStretch(1);
    m_refresh->setObjectName(QStringLiteral("refreshBatches"));
    m_refresh->setIcon(icons::icon(Glyph::refresh, 22));
    m_refresh->setToolTip(tr("Refresh"));
    row->addWidget(m_refresh);
    column->addLayout(row);
    column->addWidget(m_progress);

    new QVBoxLayout(m_noneHolder);
    m_noneHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_list = rowList(QStringLiteral("batchList"), m_model, m_stack);
    m_stack->addWidget(m_blank);
    m_stack->addWidget(m_noneHolder);
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);

    // activated comes only from the user's choice, not from setCurrentIndex. It also comes when
    // the same entry is picked again, which then reloads.
    connect(m_horizonBox, &QComboBox::activated, this, [this](int i) {
        m_horizon = m_horizonBox->itemData(i).toInt();
        startDetached(load());
    });
    connect(m_refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
}

void ExpiringStock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes at every return to the tab, so the flag limits the automatic load to the
    // first; afterwards the horizon box or the refresh button asks again.
    if (m_shown)
        return;
    m_shown = true;
    startDetached(load());
}

QCoro::Task<> ExpiringStock::load()
{
    QPointer<ExpiringStock> self(this);
    // The box stays enabled during a load, so another horizon can be chosen meanwhile; the number
    // makes the list end with the last one chosen.
    const int number = ++m_number;
    m_loading = true;
    m_refresh->setEnabled(false);
    m_progress->setVisible(true);
    const ApiQuery query{{QStringLiteral("days"), QString::number(m_horizon)}};
    auto fetching = m_scope.api().get(QStringLiteral("/stock/batches"), query);
    auto answer = co_await outcomeOf(std::move(fetching));
    if (!self)
        co_return;
    std::exception_ptr failure = answer.error;
    if (answer) {
        // The clock is read once, before the hand-over, so all batches are judged against the same
        // instant and the worker need not reach the scope.
        QCoro::Task<BatchesMade> building =
            runOffThread([answer = std::move(*answer.value), now = m_scope.clock().now()] {
                BatchesMade made;
                made.batches = batchesOf(answer);
                made.rows = batchRowTexts(made.batches, now);
                return made;
            });
        Outcome<BatchesMade> built = co_await outcomeOf(std::move(building));
        if (!self)
            co_return;
        failure = built.error;
        if (built && number == m_number) {
            releaseOffThread(std::exchange(m_batches, std::move(built.value->batches)));
            m_model->setRecords(std::move(built.value->rows));
            showBatches();
        } else if (built) {
            releaseOffThread(std::move(*built.value));
        }
    }
    if (failure && number == m_number)
        showErrorSnackBar(this, failure);
    if (number == m_number) {
        m_loading = false;
        m_refresh->setEnabled(true);
        m_progress->setVisible(false);
    }
}

void ExpiringStock::showBatches()
{
    if (!m_batches) {
        m_stack->setCurrentWidget(m_blank);
        return;
    }
    if (m_batches->isEmpty()) {
        // The text names the horizon, so the empty state is rebuilt each time rather than kept
        // with an old number of days. takeAt hands over the layout item but leaves its widget a
        // child of the holder, hence the two deletes; the first time there is no item to take.
        if (QLayoutItem *old = m_noneHolder->layout()->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        auto *none = new EmptyState(Glyph::checkCircle, tr("Nothing expiring"),
                                    tr("No batches expire within %1 days.").arg(m_horizon), std::nullopt, {},
                                    m_noneHolder);
        none->setObjectName(QStringLiteral("nothingExpiring"));
        m_noneHolder->layout()->addWidget(none);
        m_stack->setCurrentWidget(m_noneHolder);
        return;
    }
    m_stack->setCurrentWidget(m_list);
}

} // namespace tandivo::stock
