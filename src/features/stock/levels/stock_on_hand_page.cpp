/*
 * Shows the stock rows of a book, narrowed by search text, location and a low-stock chip. The
 * controls write into m_filter and call refresh, which works out a view at once for a small book
 * or on another thread for a large one; apply then puts the view into the model and sets the chip,
 * order button and page shown. Each refresh takes a number from m_updates, and a threaded result
 * whose number is no longer current is dropped, so a slow answer for old search text cannot
 * replace a newer one.
 */
#include "features/stock/levels/stock_on_hand_page.h"

#include "features/stock/levels/stock_on_hand_model.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/labels.h"
#include "shared/ui/row_delegate.h"
#include "shared/ui/search_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::stock {

StockOnHandPage::StockOnHandPage(QWidget *parent)
    : QWidget(parent), m_states(new QStackedWidget(this)),
      m_noStock(new EmptyState(Glyph::inventory, tr("No stock on hand"),
                               tr("Stock appears here once products are added and received into a branch."))),
      m_body(new QWidget(this)), m_search(new ui::SearchField(QStringLiteral("onHandSearch"), m_body)),
      m_location(ui::comboBox(QStringLiteral("onHandLocation"), ui::ComboWidth::full, m_body)),
      m_lowChip(ui::button(ui::ButtonRole::chip, QStringLiteral("lowStockChip"), tr("Low stock"), m_body,
                           Glyph::warningAmber)),
      m_order(ui::button(ui::ButtonRole::outlined, QStringLiteral("orderThese"), tr("Order these"), m_body,
                         Glyph::pendingActions)),
      m_results(new QStackedWidget(m_body)), m_list(new QListView(m_results)),
      m_model(new StockOnHandModel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_states);
    m_noStock->setObjectName(QStringLiteral("noStockOnHand"));
    m_states->addWidget(m_noStock);
    m_states->addWidget(m_body);

    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(10);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(10);
    m_search->setPlaceholderText(tr("Search product or branch"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter.search = text;
        refresh();
    });
    controls->addWidget(m_search, 1);
    m_location->setFixedWidth(190);
    // activated fires for the user's choice and not for setCurrentIndex, so fillLocations can
    // rebuild the box without touching the filter. The null data of "All locations" becomes no
    // location filter.
    connect(m_location, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_location->itemData(index);
        m_filter.location = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
        refresh();
    });
    controls->addWidget(m_location);
    m_lowChip->setCheckable(true);
    connect(m_lowChip, &QPushButton::toggled, this, [this](bool on) {
        if (on == m_filter.lowOnly)
            return;
        m_filter.lowOnly = on;
        refresh();
    });
    controls->addWidget(m_lowChip);
    connect(m_order, &QPushButton::clicked, this, &StockOnHandPage::orderRequested);
    controls->addWidget(m_order);
    bodyColumn->addLayout(controls);

    m_list->setObjectName(QStringLiteral("onHandList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ui::RowDelegate({.glyphSlot = 36}, m_list));
    m_list->setUniformItemSizes(true);
    // A shop's list (200,000 rows) is laid out a slice a turn, not in one go
    // when the segment is shown, its position list growing in small steps.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(onHandBatchRows);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    // Page 0 of m_results; the no-match page added below is page 1, and apply selects them by
    // these numbers.
    m_results->addWidget(m_list);
    auto *noMatch = new QWidget(m_results);
    noMatch->setObjectName(QStringLiteral("noMatchingStock"));
    auto *noMatchColumn = new QVBoxLayout(noMatch);
    noMatchColumn->addStretch(1);
    QLabel *glyph = icons::label(Glyph::searchOff, 48, ui::color(ui::ColorRole::faintText), noMatch);
    noMatchColumn->addWidget(glyph, 0, Qt::AlignHCenter);
    m_noMatchTitle =
        ui::label(tr("No matching stock"), ui::TextRole::title, noMatch, QStringLiteral("noMatchTitle"));
    noMatchColumn->addWidget(m_noMatchTitle, 0, Qt::AlignHCenter);
    noMatchColumn->addStretch(2);
    m_results->addWidget(noMatch);
    bodyColumn->addWidget(m_results, 1);

    setTabOrder(m_search, m_location);
    setTabOrder(m_location, m_lowChip);
    setTabOrder(m_lowChip, m_order);
    setTabOrder(m_order, m_list);
    m_order->hide();
}

void StockOnHandPage::setBook(std::shared_ptr<const StockBook> book)
{
    m_book = std::move(book);
    fillLocations();
    refresh();
}

void StockOnHandPage::setLowOnly(bool lowOnly)
{
    m_filter.lowOnly = lowOnly;
    {
        // With its signals blocked the chip does not run its own slot, leaving the one refresh
        // below.
        const QSignalBlocker quiet(m_lowChip);
        m_lowChip->setChecked(lowOnly);
    }
    refresh();
}

void StockOnHandPage::fillLocations()
{
    QList<Branch> branches = m_book ? m_book->branches() : QList<Branch>{};
    std::stable_sort(branches.begin(), branches.end(),
                     [](const Branch &a, const Branch &b) { return a.name.toLower() < b.name.toLower(); });
    m_location->clear();
    m_location->addItem(icons::icon(Glyph::place, 18, ui::color(ui::ColorRole::onSurfaceVariant)),
                        tr("All locations"), QVariant());
    for (const Branch &b : branches)
        m_location->addItem(icons::icon(b.isWarehouse ? Glyph::warehouse : Glyph::store, 18,
                                        ui::color(ui::ColorRole::onSurfaceVariant)),
                            b.name, b.id);
    // A chosen location that is no longer listed keeps filtering by its id.
    if (m_filter.location) {
        // findData gives -1 for an id that has no entry. The id is then added as its own label,
        // and the second lookup finds it.
        const int at = m_location->findData(*m_filter.location);
        if (at < 0)
            m_location->addItem(*m_filter.location, *m_filter.location);
        m_location->setCurrentIndex(m_location->findData(*m_filter.location));
    } else {
        m_location->setCurrentIndex(0);
    }
}

void StockOnHandPage::refresh()
{
    // Taken before the null check and on both paths, so a result still on its way from an earlier
    // refresh goes out of date even when this one starts no thread.
    const int number = m_updates.next();
    if (!m_book)
        return;
    // Below offThreadItems items the rows are in place when refresh returns; from that size on
    // they arrive later, with updated() as the sign.
    if (m_book->items().size() < offThreadItems) {
        apply(m_book, onHandView(*m_book, m_filter));
        return;
    }
    startDetached(refreshOffThread(number, m_book, m_filter));
}

// book and filter are taken by value because the coroutine goes on after refresh has returned,
// when m_book and m_filter may have changed.
QCoro::Task<> StockOnHandPage::refreshOffThread(int number, std::shared_ptr<const StockBook> book,
                                                OnHandFilter filter)
{
    QPointer<StockOnHandPage> self(this);
    ++m_pending;
    QCoro::Task<OnHandView> working = runOffThread([book, filter] { return onHandView(*book, filter); });
    OnHandView view = co_await std::move(working);
    // self is tested first, since m_updates is a member and must not be read once the page is
    // gone. Typing "a" then "ab" in a large shop starts runs 1 and 2; if run 1 ends last, it is
    // dropped here.
    if (!self || !m_updates.isCurrent(number)) {
        // The page is gone (this may hold the book's last reference), or a newer filter is being worked out.
        releaseOffThread(std::make_pair(std::move(book), std::move(view)));
        if (self)
            --m_pending;
        co_return;
    }
    // Lowered before apply, so a slot on updated() finds this run already counted off.
    --m_pending;
    apply(book, std::move(view));
}

void StockOnHandPage::apply(const std::shared_ptr<const StockBook> &book, OnHandView view)
{
    const bool noItems = book->items().isEmpty();
    // The count and the empty test are read before view is moved into the model, after which its
    // contents can no longer be relied on.
    const qsizetype low = view.lowCount;
    const bool empty = view.rows.isEmpty();
    m_model->setView(book, std::move(view));
    // A book without items shows the no-stock page; a book with items but no matching row keeps
    // the controls on screen so the filter can be changed.
    m_states->setCurrentWidget(noItems ? static_cast<QWidget *>(m_noStock) : m_body);
    // Three low items give "Low stock (3)" and show the order button; none gives the plain text
    // and hides it.
    m_lowChip->setText(low == 0 ? tr("Low stock") : tr("Low stock (%1)").arg(low));
    m_order->setVisible(low > 0);
    m_noMatchTitle->setText(m_filter.lowOnly ? tr("No low-stock items") : tr("No matching stock"));
    m_results->setCurrentIndex(empty ? 1 : 0);
    Q_EMIT updated();
}

} // namespace tandivo::stock
