#include "features/reports/views/report_view.h"

#include "features/reports/views/block_chart.h"
#include "features/reports/views/report_hero_view.h"
#include "features/reports/views/report_tables.h"
#include "features/reports/views/summary_box.h"

#include "core/off_thread.h"
#include "shared/ui/block_table.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tandivo::reports {

namespace {

// Cards made in one turn of the event loop, at most this long.
constexpr int kFillBudgetMs = 8;
// The column's margins and the space between its cards.
constexpr int kSide = 16;
constexpr int kTop = 12;
constexpr int kBottom = 24;
constexpr int kSpacing = 12;
// The text look: the sheet's distance from the view's edges, and its padding.
constexpr int kSheetMargin = 16;
constexpr int kSheetPad = 32;
constexpr int kSheetRadius = 6;
constexpr int kFootGap = 24;
// A report of up to this many blocks keeps every card made (and the order
// chosen in each table); one of more keeps those in view and a few around.
constexpr std::size_t kKeptCards = 64;
constexpr int kKeptAround = 2;
constexpr qsizetype kSpareCards = 12;

// A table's or chart's parts are named after it.
void rename(QWidget *widget, const QString &name)
{
    const QString old = widget->objectName();
    for (QObject *part : widget->findChildren<QObject *>()) {
        const QString partName = part->objectName();
        if (partName.startsWith(old))
            part->setObjectName(name + partName.mid(old.size()));
    }
    widget->setObjectName(name);
}

// Cards of these can be refilled with another block of the same.
bool refillable(const ReadBlock &block)
{
    return block.hasHeaders && refillableChart(block.chart.kind);
}

int heightAt(QWidget *widget, int width)
{
    if (widget->hasHeightForWidth())
        return std::max(widget->heightForWidth(width), 1);
    return std::max(widget->sizeHint().height(), 1);
}

// Blocks of one shape (table or summary, with a chart or not, rows or lines
// shown, title length) are about as tall as each other.
qint64 shapeOf(const ReadBlock &block, bool allRows)
{
    const qint64 titleLength = std::min<qint64>(block.title.size() / 8, 0xfff);
    if (!block.hasHeaders)
        return (qint64(block.summary.size()) << 12) | titleLength;
    const qint64 rows =
        std::min<qint64>(block.table.block.rows.size(), allRows ? 0xffffff : tableRowLimit + 1);
    const qint64 charted = block.chart.kind != ChartKind::none ? 1 : 0;
    return (qint64(1) << 62) | (charted << 61) | (rows << 12) | titleLength;
}

// A first guess, until a block of the shape has been measured.
int guessed(const ReadBlock &block, bool allRows)
{
    constexpr int card = 32 + 30 + 6;
    constexpr int line = 34;
    if (!block.hasHeaders)
        return card + int(std::max<qsizetype>(block.summary.size(), 1)) * line;
    const int rows =
        int(std::min<qsizetype>(block.table.block.rows.size(), allRows ? INT_MAX / 64 : tableRowLimit));
    return card + 46 + (rows + 2) * line + (block.chart.kind != ChartKind::none ? 266 : 0);
}

// Blocks are freed off the interface thread only by their last holder: a
// copy shared with the screen's report frees nothing, and every release asks
// for a walk of the heap that holds up the interface thread's allocations
// while it runs.
void letGoOf(ReadBlocks &blocks)
{
    QList<ReadBlock> gone = std::exchange(blocks, {}).takeHeld();
    if (!gone.isEmpty() && gone.isDetached())
        releaseOffThread(std::move(gone));
}

void addToPlan(BlockPlan &plan, const ReadBlock &block, ReportLook look)
{
    const bool allRows = look == ReportLook::text;
    plan.shapes.push_back(shapeOf(block, allRows));
    plan.guesses.push_back(guessed(block, allRows));
}

} // namespace

BlockPlan planBlocks(const ReadBlocks &blocks, ReportLook look)
{
    BlockPlan plan;
    plan.shapes.reserve(std::size_t(blocks.size()));
    plan.guesses.reserve(std::size_t(blocks.size()));
    for (int i = 0; i < blocks.size(); ++i)
        addToPlan(plan, blocks.at(i), look);
    return plan;
}

std::pair<BlockPlan, BlockPlan> planBothLooks(const ReadBlocks &blocks)
{
    std::pair<BlockPlan, BlockPlan> plans;
    for (BlockPlan *plan : {&plans.first, &plans.second}) {
        plan->shapes.reserve(std::size_t(blocks.size()));
        plan->guesses.reserve(std::size_t(blocks.size()));
    }
    for (int i = 0; i < blocks.size(); ++i) {
        const ReadBlock block = blocks.at(i);
        addToPlan(plans.first, block, ReportLook::graphical);
        addToPlan(plans.second, block, ReportLook::text);
    }
    return plans;
}

ReportView::ReportView(const QString &objectName, QWidget *parent, ReportLook look)
    : QAbstractScrollArea(parent), m_look(look),
      m_top(look == ReportLook::text ? kSheetMargin + kSheetPad : kTop),
      m_bottom(look == ReportLook::text ? kSheetPad + kSheetMargin : kBottom),
      m_spacing(look == ReportLook::text ? 0 : kSpacing)
{
    setObjectName(objectName);
    viewport()->setObjectName(QStringLiteral("reportCards"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(48);
    // The text look paints its whole viewport (the backdrop and the sheet).
    if (look == ReportLook::text) {
        viewport()->setAutoFillBackground(false);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    m_more.setSingleShot(true);
    m_more.setInterval(0);
    connect(&m_more, &QTimer::timeout, this, &ReportView::place);
    m_drop.setInterval(0);
    connect(&m_drop, &QTimer::timeout, this, [this] {
        if (!m_dropping.isEmpty())
            delete m_dropping.takeLast();
        if (m_dropping.isEmpty())
            m_drop.stop();
    });
}

ReportView::~ReportView()
{
    // A long report takes a while to free.
    letGoOf(m_blocks);
}

void ReportView::showReport(ReadReport report, const BlockPlan *plan)
{
    QWidget *head = nullptr;
    std::optional<HeadlineChart> headline;
    if (!report.hero.tiles.isEmpty() || report.hero.chart) {
        head = new QWidget(viewport());
        auto *column = new QVBoxLayout(head);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kSpacing);
        if (!report.hero.tiles.isEmpty())
            column->addWidget(new KpiGrid(report.hero.tiles, head));
        // After the key figures, with the cards: the two in one turn held
        // the interface over a frame the first time a report is shown.
        if (report.hero.chart && !report.hero.tiles.isEmpty())
            headline = std::move(report.hero.chart);
        else if (report.hero.chart)
            column->addWidget(headlineCard(*report.hero.chart, report.currency, head));
    }
    m_headline = std::move(headline);
    m_headlineNext = false;
    fill(std::move(report), head, nullptr, plan);
}

void ReportView::showDocument(ReadReport report, DocumentHead head, const BlockPlan *plan)
{
    m_headline.reset();
    QWidget *letterhead = documentLetterhead(head, report.title, viewport());
    QWidget *foot = documentFoot(head.generated, viewport());
    fill(std::move(report), letterhead, foot, plan);
}

void ReportView::clear()
{
    m_headline.reset();
    fill(ReadReport(), nullptr, nullptr, nullptr);
    delete std::exchange(m_none, nullptr);
}

void ReportView::fill(ReadReport report, QWidget *head, QWidget *foot, const BlockPlan *plan)
{
    m_more.stop();
    m_pinned = -1;
    letGoOf(m_blocks);
    for (const auto &[index, card] : m_cards)
        letGo(card);
    m_cards.clear();
    // Spare cards serve the scroll through one report. Kept hidden past it,
    // their charts go on working on what they were last given: they go now,
    // one a turn, as each takes a few milliseconds to free.
    for (const Card &spare : std::as_const(m_spare))
        m_dropping.append(spare.card);
    m_spare.clear();
    if (!m_dropping.isEmpty())
        m_drop.start();
    delete std::exchange(m_head, head);
    delete std::exchange(m_foot, foot);
    delete std::exchange(m_none, nullptr);
    m_headHeight = 0;
    m_footHeight = 0;

    m_blocks = report.allBlocks();
    m_currency = std::move(report.currency);
    if (m_head) {
        m_head->show();
    } else if (m_blocks.isEmpty()) {
        m_none = ui::label(tr("No data for this report."), ui::TextRole::helper, viewport(),
                           QStringLiteral("reportNoData"));
        m_none->setAlignment(Qt::AlignCenter);
        m_none->show();
    }
    if (m_foot)
        m_foot->show();
    const std::size_t n = std::size_t(m_blocks.size());
    // A walk over every block's rows and title touches memory all over a
    // long report: done off the interface thread when the plan came with it.
    if (plan && plan->shapes.size() == n && plan->guesses.size() == n) {
        m_shapes = plan->shapes;
        m_heights = plan->guesses;
    } else {
        BlockPlan made = planBlocks(m_blocks, m_look);
        m_shapes = std::move(made.shapes);
        m_heights = std::move(made.guesses);
    }
    if (!m_shapeHeights.isEmpty())
        for (std::size_t i = 0; i < n; ++i)
            m_heights[i] = estimate(int(i));
    m_measured.assign(n, false);
    sumTops();
    m_placing = true;
    verticalScrollBar()->setValue(0);
    m_placing = false;
    m_announce = true;
    place();
}

QWidget *ReportView::cardOf(int index) const
{
    const auto at = m_cards.find(index);
    return at == m_cards.end() ? nullptr : at->second.card;
}

void ReportView::scrollToBlock(int index)
{
    if (index < 0 || index >= blockCount())
        return;
    m_pinned = index;
    verticalScrollBar()->setValue(
        int(std::min<qint64>(blockTop(index) - m_top, verticalScrollBar()->maximum())));
    place();
}

void ReportView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    place();
}

QRectF ReportView::sheetInView() const
{
    const int sheet = std::min(sheetWidth, viewport()->width() - 2 * kSide);
    const qint64 top = kSheetMargin - qint64(verticalScrollBar()->value());
    const qint64 bottom = contentHeight() - kSheetMargin - verticalScrollBar()->value();
    return {(viewport()->width() - sheet) / 2.0, double(std::max<qint64>(top, -kSheetMargin)), double(sheet),
            double(std::min<qint64>(bottom, viewport()->height() + kSheetMargin) -
                   std::max<qint64>(top, -kSheetMargin))};
}

void ReportView::paintEvent(QPaintEvent *event)
{
    if (m_look != ReportLook::text) {
        QAbstractScrollArea::paintEvent(event);
        return;
    }
    // A white sheet on a grey backdrop, with a soft shadow.
    QPainter p(viewport());
    const QRectF page = sheetInView();
    if (page.height() <= 0) {
        p.fillRect(event->rect(), ui::color(ui::ColorRole::surfacePressed));
        return;
    }
    // The backdrop, the shadow and the rounded edge are painted only around
    // the sheet: over the whole of it, six times, they cost more than a
    // frame. Inside it the sheet is one flat fill.
    const QRect inside(int(std::ceil(page.left())) + kSheetRadius, int(std::ceil(page.top())) + kSheetRadius,
                       int(std::floor(page.width())) - 2 * kSheetRadius - 1,
                       int(std::floor(page.height())) - 2 * kSheetRadius - 1);
    if (inside.isValid())
        p.setClipRegion(QRegion(event->rect()).subtracted(QRegion(inside)));
    p.fillRect(event->rect(), ui::color(ui::ColorRole::surfacePressed));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor shadow = ui::color(ui::ColorRole::onSurface);
    for (int spread = 4; spread >= 1; --spread) {
        shadow.setAlpha(6 + 2 * (4 - spread));
        p.setBrush(shadow);
        p.drawRoundedRect(page.adjusted(-spread, -spread + 2, spread, spread + 2), kSheetRadius + spread,
                          kSheetRadius + spread);
    }
    p.setBrush(ui::color(ui::ColorRole::surface));
    p.setPen(QPen(ui::color(ui::ColorRole::outlineVariant), 1));
    p.drawRoundedRect(page.adjusted(0.5, 0.5, -0.5, -0.5), kSheetRadius, kSheetRadius);
    if (inside.isValid()) {
        p.setClipping(false);
        p.fillRect(inside.intersected(event->rect()), ui::color(ui::ColorRole::surface));
    }
}

void ReportView::scrollContentsBy(int, int)
{
    if (!m_placing)
        place();
}

bool ReportView::viewportEvent(QEvent *event)
{
    // A card grew or shrank (a table sorted, a width changed): measured again.
    if (event->type() == QEvent::LayoutRequest && !m_placing)
        m_more.start();
    return QAbstractScrollArea::viewportEvent(event);
}

bool ReportView::focusNextPrevChild(bool next)
{
    if (!QAbstractScrollArea::focusNextPrevChild(next))
        return false;
    // Tab into a card partly out of view brings it in.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !viewport()->isAncestorOf(focus))
        return true;
    const QRect at(focus->mapTo(viewport(), QPoint(0, 0)), focus->size());
    QScrollBar *bar = verticalScrollBar();
    if (at.top() < 0)
        bar->setValue(bar->value() + at.top() - m_top);
    else if (at.bottom() >= viewport()->height())
        bar->setValue(bar->value() + std::min(at.top(), at.bottom() + 1 - viewport()->height() + m_bottom));
    return true;
}

int ReportView::estimate(int index) const
{
    const auto known = m_shapeHeights.constFind(m_shapes[std::size_t(index)]);
    return known != m_shapeHeights.cend() ? *known : m_heights[std::size_t(index)];
}

void ReportView::sumTops()
{
    m_tops.resize(m_heights.size() + 1);
    qint64 sum = 0;
    for (std::size_t i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = sum;
        sum += m_heights[i] + m_spacing;
    }
    m_tops[m_heights.size()] = sum;
}

qint64 ReportView::blockTop(int index) const
{
    const qint64 blocksTop = m_top + (m_head ? m_headHeight + m_spacing : 0);
    return blocksTop + m_tops[std::size_t(index)];
}

int ReportView::blockAt(qint64 y) const
{
    if (m_heights.empty())
        return -1;
    const qint64 within = y - blockTop(0);
    // The first block whose bottom (with its spacing) lies below y.
    const auto after = std::upper_bound(m_tops.begin() + 1, m_tops.end(), within);
    return int(std::min<std::ptrdiff_t>(after - (m_tops.begin() + 1), std::ptrdiff_t(m_heights.size()) - 1));
}

qint64 ReportView::contentHeight() const
{
    const qint64 footPart = m_foot ? kFootGap + m_footHeight : 0;
    if (m_heights.empty())
        return m_head || m_foot ? m_top + m_headHeight + footPart + m_bottom : 0;
    return blockTop(0) + m_tops.back() - m_spacing + footPart + m_bottom;
}

void ReportView::remeasureShape(qint64 shape, int height)
{
    const auto known = m_shapeHeights.constFind(shape);
    if (known != m_shapeHeights.cend() && *known == height)
        return;
    m_shapeHeights.insert(shape, height);
    // Blocks of this shape not measured yet take its height.
    for (std::size_t i = 0; i < m_shapes.size(); ++i)
        if (m_shapes[i] == shape && !m_measured[i])
            m_heights[i] = height;
}

ReportView::Card ReportView::cardFor(int index)
{
    const ReadBlock block = m_blocks.at(index);
    if (m_look == ReportLook::text) {
        Card c;
        c.card = documentBlock(index, block, viewport());
        return c;
    }
    const QString n = QString::number(index);
    if (refillable(block)) {
        const auto spare = std::find_if(m_spare.begin(), m_spare.end(),
                                        [&block](const Card &c) { return c.chart == block.chart.kind; });
        if (spare != m_spare.end()) {
            Card c = *spare;
            m_spare.erase(spare);
            c.card->setObjectName(QStringLiteral("reportCard_") + n);
            c.title->setObjectName(QStringLiteral("reportCardTitle_") + n);
            c.title->setText(block.title);
            if (c.chartBox) {
                rename(c.chartBox, QStringLiteral("reportChart_") + n);
                refillBlockChart(c.chartBox, block.chart, m_currency);
            }
            rename(c.table, QStringLiteral("reportTable_") + n);
            // The order chosen in the card's last table is not this one's.
            c.table->setBlock(block.table.block, totalsRule(block.table.kinds));
            return c;
        }
    }
    Card c;
    auto *card = new ui::Card(viewport(), QStringLiteral("reportCard_") + n);
    c.card = card;
    c.title =
        ui::wrappedLabel(block.title, ui::TextRole::title, card, QStringLiteral("reportCardTitle_") + n);
    card->add(c.title);
    if (block.hasHeaders) {
        QWidget *chart =
            blockChart(QStringLiteral("reportChart_") + n, block.chart, m_currency, card, &block.ranked);
        if (chart)
            card->add(chart);
        ui::BlockTable *table = sortableReportTable(QStringLiteral("reportTable_") + n, block.table, card);
        card->add(table);
        if (refillable(block)) {
            c.table = table;
            c.chart = block.chart.kind;
            c.chartBox = chart;
        }
    } else {
        card->add(new SummaryBox(QStringLiteral("reportSummary_") + n, block.summary, card));
    }
    return c;
}

void ReportView::letGo(Card card)
{
    card.card->hide();
    if (card.table && m_spare.size() < kSpareCards) {
        // Out of the way of a search by the names of the blocks shown.
        card.card->setObjectName(QStringLiteral("reportSpareCard"));
        card.title->setObjectName(QStringLiteral("reportSpareCardTitle"));
        rename(card.table, QStringLiteral("reportSpareTable"));
        if (card.chartBox)
            rename(card.chartBox, QStringLiteral("reportSpareChart"));
        m_spare.append(card);
    } else {
        card.card->deleteLater();
    }
}

void ReportView::placeOnce(const QElapsedTimer &clock, int &made, bool &more, bool &changed)
{
    if (m_heights.empty())
        return;
    const int inner = m_width;
    const int top = verticalScrollBar()->value();
    // One card either side of the view as well, so that Tab has a next card to go to.
    const int first = std::max(0, blockAt(top) - 1);
    const int last = std::min(blockCount() - 1, blockAt(qint64(top) + viewport()->height()) + 1);
    for (int i = first; i <= last; ++i) {
        if (m_cards.count(i))
            continue;
        if (m_headline || (made > 0 && clock.elapsed() >= kFillBudgetMs)) {
            more = true;
            break;
        }
        const Card c = cardFor(i);
        c.card->setGeometry(m_left, 0, inner, m_heights[std::size_t(i)]);
        c.card->show();
        m_cards.emplace(i, c);
        ++made;
    }
    for (const auto &[index, c] : m_cards) {
        const int h = heightAt(c.card, inner);
        m_measured[std::size_t(index)] = true;
        if (h != m_heights[std::size_t(index)]) {
            m_heights[std::size_t(index)] = h;
            changed = true;
        }
        const auto known = m_shapeHeights.constFind(m_shapes[std::size_t(index)]);
        if (known == m_shapeHeights.cend() || *known != h) {
            remeasureShape(m_shapes[std::size_t(index)], h);
            changed = true;
        }
    }
}

void ReportView::place()
{
    if (m_placing)
        return;
    m_placing = true;
    QElapsedTimer clock;
    clock.start();
    QScrollBar *bar = verticalScrollBar();
    int inner = std::max(0, viewport()->width() - 2 * kSide);
    m_left = kSide;
    if (m_look == ReportLook::text) {
        const int sheet = std::min(sheetWidth, viewport()->width() - 2 * kSide);
        inner = std::max(0, sheet - 2 * kSheetPad);
        m_left = (viewport()->width() - sheet) / 2 + kSheetPad;
    }
    if (inner != m_width) {
        // Every height depends on the width.
        m_width = inner;
        m_measured.assign(m_measured.size(), false);
        m_shapeHeights.clear();
    }
    // The headline goes in on the turn after the key figures, the cards with or after it.
    bool headlineMade = false;
    if (m_headline && m_head && std::exchange(m_headlineNext, true)) {
        m_head->layout()->addWidget(headlineCard(*m_headline, m_currency, m_head));
        m_headline.reset();
        headlineMade = true;
    }
    const int headHeight = m_head ? heightAt(m_head, inner) : 0;
    // The block at the top of the view holds still while those around it are measured.
    int anchor = -1;
    qint64 anchorOffset = 0;
    if (m_pinned >= 0 && m_pinned < blockCount()) {
        anchor = m_pinned;
        anchorOffset = -m_top;
    } else if (!m_heights.empty() && bar->value() > 0) {
        anchor = blockAt(bar->value());
        anchorOffset = bar->value() - blockTop(anchor);
    }
    m_headHeight = headHeight;
    m_footHeight = m_foot ? heightAt(m_foot, inner) : 0;
    int made = headlineMade ? 1 : 0;
    bool more = m_headline.has_value();
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        placeOnce(clock, made, more, changed);
        if (!changed && round > 0)
            break;
        if (changed)
            sumTops();
        bar->setRange(0, int(std::clamp<qint64>(contentHeight() - viewport()->height(), 0, INT_MAX)));
        bar->setPageStep(viewport()->height());
        if (anchor >= 0)
            bar->setValue(int(std::clamp<qint64>(blockTop(anchor) + anchorOffset, 0, INT_MAX)));
        if (!changed || more)
            break;
    }

    const int top = bar->value();
    const int height = viewport()->height();
    const int first = blockAt(top);
    const int last = blockAt(qint64(top) + height);
    dropFarCards(first, last);
    for (const auto &[index, c] : m_cards) {
        const qint64 y = blockTop(index) - top;
        const int h = m_heights[std::size_t(index)];
        const bool near = y + h > -height && y < 2 * qint64(height);
        if (near)
            c.card->setGeometry(m_left, int(y), inner, h);
        c.card->setVisible(near);
    }
    if (m_head) {
        m_head->setGeometry(m_left, m_top - top, inner, headHeight);
        m_head->setVisible(m_top + headHeight > top);
    }
    if (m_foot) {
        const qint64 y = contentHeight() - m_bottom - m_footHeight - top;
        m_foot->setGeometry(m_left, int(std::clamp<qint64>(y, -m_footHeight, INT_MAX / 2)), inner,
                            m_footHeight);
        m_foot->setVisible(y < height);
    }
    // The backdrop and the sheet are painted again only when they moved:
    // while the cards in view are being made the sheet stands still, and
    // each card paints the place it takes.
    if (m_look == ReportLook::text) {
        const QRectF sheet = sheetInView();
        if (sheet != m_sheetPainted || top != m_topPainted) {
            m_sheetPainted = sheet;
            m_topPainted = top;
            viewport()->update();
        }
    }
    if (m_none)
        m_none->setGeometry(viewport()->rect());
    m_placing = false;
    if (more) {
        m_more.start();
        return;
    }
    m_pinned = -1;
    if (std::exchange(m_announce, false))
        Q_EMIT filled();
}

void ReportView::dropFarCards(int first, int last)
{
    if (std::size_t(m_blocks.size()) <= kKeptCards)
        return;
    QWidget *focus = QApplication::focusWidget();
    for (auto at = m_cards.begin(); at != m_cards.end();) {
        const int index = at->first;
        const bool near = index >= first - kKeptAround && index <= last + kKeptAround;
        // The card holding the focus stays.
        if (near || at->second.card->isAncestorOf(focus)) {
            ++at;
            continue;
        }
        letGo(at->second);
        at = m_cards.erase(at);
    }
}

} // namespace tandivo::reports
