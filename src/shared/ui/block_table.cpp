#include "shared/ui/block_table.h"

#include "shared/icons.h"
#include "shared/ui/block_table_model.h"
#include "shared/ui/combo.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::ui {

namespace {

// Widths of text columns: the first between these, the others at most the second.
constexpr int firstTextLeast = 150;
constexpr int firstTextMost = 340;
constexpr int otherTextMost = 260;
constexpr int cellPadding = 24;
// A long block still being looked through is measured from a sample: its
// first rows shown and about this many more spread over it.
constexpr int sampleHead = 200;
constexpr int sampleSpread = 2000;

} // namespace

BlockTable::BlockTable(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_model(new BlockTableModel(this))
{
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_controls = new QWidget(this);
    auto *controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    controls->addWidget(label(tr("Sort by"), TextRole::caption, m_controls));
    m_sort = comboBox(objectName + QStringLiteral("Sort"), ComboWidth::content, m_controls);
    controls->addWidget(m_sort);
    m_direction = new QToolButton(m_controls);
    m_direction->setObjectName(objectName + QStringLiteral("Direction"));
    m_direction->setAutoRaise(true);
    controls->addWidget(m_direction);
    controls->addStretch(1);
    column->addWidget(m_controls);
    m_controls->hide();

    m_view = new QTableView(this);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    m_view->setProperty("blockTable", true);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    // Rows of one height: a long block is laid out without measuring each row.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 14);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->horizontalHeader()->setHighlightSections(false);
    column->addWidget(m_view, 1);

    m_note = wrappedLabel(QString(), TextRole::helper, this, objectName + QStringLiteral("Note"));
    m_note->hide();
    column->addWidget(m_note);
    m_empty = label(tr("No data."), TextRole::helper, this, objectName + QStringLiteral("Empty"));
    m_empty->hide();
    column->addWidget(m_empty);

    connect(m_sort, &QComboBox::activated, this,
            [this](int i) { m_model->sortBy(m_sort->itemData(i).toInt(), m_model->ascending()); });
    connect(m_direction, &QToolButton::clicked, this,
            [this] { m_model->sortBy(m_model->sortColumn(), !m_model->ascending()); });
    // Every reset is followed by arranged(), which sizes the columns.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        fillSortList();
        measureCells();
    });
    // New totals may be wider; a long block's every row is looked through by now.
    connect(m_model, &BlockTableModel::arranged, this, [this] {
        if (!m_measuredAll && m_model->longestKnown()) {
            const QList<int> all = widestCells(m_model->longestRows());
            for (int c = 0; c < std::min(all.size(), m_cellWidths.size()); ++c)
                m_cellWidths[c] = std::max(m_cellWidths.at(c), all.at(c));
            m_measuredAll = true;
        }
        measureColumns();
        followModel();
    });
    followModel();
}

void BlockTable::setBlock(Block block)
{
    m_model->setBlock(std::move(block));
}

void BlockTable::setBlock(Block block, BlockTotalsRule rule)
{
    m_model->setBlock(std::move(block), std::move(rule));
}

void BlockTable::setTotalsRule(BlockTotalsRule rule)
{
    m_model->setTotalsRule(std::move(rule));
}

void BlockTable::setSortable(bool sortable)
{
    m_sortable = sortable;
    followModel();
}

void BlockTable::setRowLimit(std::optional<int> limit, LimitNote note)
{
    m_limitNote = std::move(note);
    m_model->setRowLimit(limit);
    followModel();
}

void BlockTable::setFitToRows(bool fit)
{
    m_fit = fit;
    m_view->setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (!fit) {
        m_view->setMinimumHeight(0);
        m_view->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    fitHeight();
}

void BlockTable::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

void BlockTable::followModel()
{
    const bool hasRows = !m_model->block().rows.isEmpty() && !m_model->block().columns.isEmpty();
    m_empty->setVisible(!hasRows);
    m_view->setVisible(hasRows);
    m_controls->setVisible(hasRows && m_sortable);
    ui::selectData(m_sort, m_model->sortColumn());
    showDirection();
    if (m_model->isLimited()) {
        const int shown = m_model->bodyRowsShown();
        const int all = m_model->bodyRowCount();
        m_note->setText(m_limitNote ? m_limitNote(shown, all)
                                    : tr("Showing %1 of %2 rows.").arg(shown).arg(all));
        m_note->show();
    } else {
        m_note->hide();
    }
    fitHeight();
}

void BlockTable::fillSortList()
{
    const QList<BlockColumn> &columns = m_model->block().columns;
    // The same columns as before: the list stands.
    bool same = m_sort->count() == columns.size() + 1;
    for (int c = 0; same && c < columns.size(); ++c)
        same = m_sort->itemText(c + 1) == columns.at(c).title;
    if (same) {
        ui::selectData(m_sort, m_model->sortColumn());
        return;
    }
    m_sort->clear();
    m_sort->addItem(tr("Default"), -1);
    for (int c = 0; c < columns.size(); ++c)
        m_sort->addItem(columns.at(c).title, c);
    ui::selectData(m_sort, m_model->sortColumn());
}

void BlockTable::showDirection()
{
    const bool up = m_model->ascending();
    m_direction->setVisible(m_model->sortColumn() >= 0);
    // The arrow is drawn only when it turns (a table refilled keeps it).
    if (m_shownUp == up)
        return;
    m_shownUp = up;
    m_direction->setIcon(
        icons::icon(up ? Glyph::arrowUpward : Glyph::arrowDownward, 18, color(ColorRole::onSurfaceVariant)));
    m_direction->setToolTip(up ? tr("Ascending") : tr("Descending"));
    m_direction->setAccessibleName(m_direction->toolTip());
}

void BlockTable::measureCells()
{
    // Figures of one length are about as wide: only the longest texts of
    // each column (by characters) are measured, over the whole block, so that
    // any row a sort brings in fits. A long block is looked through on
    // another thread: meanwhile a sample sizes the columns, and they only
    // widen once the whole is known.
    m_measuredAll = m_model->longestKnown();
    m_cellWidths = widestCells(m_measuredAll ? m_model->longestRows()
                                             : BlockTableModel::longestTexts(m_model->block(), sampleRows()));
}

QList<int> BlockTable::sampleRows() const
{
    const BlockTableModel &model = *m_model;
    const int all = int(model.block().rows.size());
    QList<int> rows;
    rows.reserve(sampleHead + sampleSpread + 1);
    const int head = std::min(model.bodyRowsShown(), sampleHead);
    for (int r = 0; r < head; ++r)
        rows.append(model.blockRow(r));
    // The service's own totals, shown last.
    for (int r = model.bodyRowsShown(); r < model.rowCount(); ++r)
        if (const int b = model.blockRow(r); b >= 0)
            rows.append(b);
    const int step = std::max(1, all / sampleSpread);
    for (int b = 0; b < all; b += step)
        rows.append(b);
    return rows;
}

QList<int> BlockTable::widestCells(const QList<QList<int>> &rowsPerColumn) const
{
    const Block &block = m_model->block();
    const QFontMetrics plain = m_view->fontMetrics();
    QFont strong = m_view->font();
    strong.setWeight(QFont::Bold);
    const QFontMetrics bold(strong);
    QList<int> widths(block.columns.size(), 0);
    for (int c = 0; c < std::min(widths.size(), rowsPerColumn.size()); ++c) {
        for (int r : rowsPerColumn.at(c)) {
            const BlockRow &row = block.rows.at(r);
            widths[c] =
                std::max(widths.at(c), (row.serviceTotal ? bold : plain).horizontalAdvance(row.cell(c).text));
        }
    }
    return widths;
}

void BlockTable::measureColumns()
{
    const BlockTableModel &model = *m_model;
    const QList<BlockColumn> &columns = model.block().columns;
    if (m_cellWidths.size() != columns.size())
        return;
    QFont strong = m_view->font();
    strong.setWeight(QFont::Bold);
    const QFontMetrics bold(strong);
    QStringList titles;
    titles.reserve(columns.size());
    for (const BlockColumn &col : columns)
        titles.append(col.title);
    if (titles != m_titles) {
        const QFontMetrics header(ui::font(TextRole::caption, Emphasis::strong));
        m_titleWidths.clear();
        m_headerHeight = -1;
        for (const QString &title : std::as_const(titles))
            m_titleWidths.append(header.horizontalAdvance(title));
        m_titles = std::move(titles);
    }
    m_natural.clear();
    for (int c = 0; c < columns.size(); ++c) {
        const BlockColumn &col = columns.at(c);
        const int titleWidth = m_titleWidths.at(c);
        int width = std::max(titleWidth, m_cellWidths.at(c));
        // The totals row is often the widest figure.
        if (c < model.totals().size())
            width = std::max(width, bold.horizontalAdvance(model.totals().at(c).text));
        width += cellPadding;
        if (!col.numeric) {
            const int least = titleWidth + cellPadding;
            width = c == 0
                        ? std::clamp(width, std::max(firstTextLeast, least), std::max(firstTextMost, least))
                        : std::min(width, std::max(otherTextMost, least));
        }
        m_natural.append(width);
    }
    fitColumns();
}

void BlockTable::fitColumns()
{
    if (m_natural.size() != m_model->columnCount())
        return;
    int available = m_view->width() - 2 * m_view->frameWidth();
    // Rows taller than the view: the scroll bar takes its width from the columns.
    const int rowsHeight =
        headerHeight() + m_model->rowCount() * m_view->verticalHeader()->defaultSectionSize();
    if (!m_fit && rowsHeight > m_view->height() - 2 * m_view->frameWidth())
        available -= m_view->verticalScrollBar()->sizeHint().width();
    int sum = 0;
    for (int w : std::as_const(m_natural))
        sum += w;
    // The spare width goes to the first text column (the names), else the last.
    int spareTo = int(m_natural.size()) - 1;
    for (int c = 0; c < m_natural.size(); ++c) {
        if (!m_model->block().columns.at(c).numeric) {
            spareTo = c;
            break;
        }
    }
    for (int c = 0; c < m_natural.size(); ++c) {
        const int spare = c == spareTo ? std::max(0, available - sum) : 0;
        m_view->horizontalHeader()->resizeSection(c, m_natural.at(c) + spare);
    }
    fitHeight();
}

void BlockTable::fitHeight()
{
    if (!m_fit)
        return;
    int sum = 0;
    for (int w : std::as_const(m_natural))
        sum += w;
    const bool sideways = sum > m_view->width() - 2 * m_view->frameWidth();
    const int height = headerHeight() + m_model->rowCount() * m_view->verticalHeader()->defaultSectionSize() +
                       2 * m_view->frameWidth() +
                       (sideways ? m_view->horizontalScrollBar()->sizeHint().height() : 0);
    m_view->setFixedHeight(height);
}

int BlockTable::headerHeight()
{
    // Measured over every heading: once a set of headings and font, and
    // only kept once the style sheet has come to the header.
    QHeaderView *header = m_view->horizontalHeader();
    if (!header->testAttribute(Qt::WA_WState_Polished))
        return header->sizeHint().height();
    if (m_headerHeight < 0)
        m_headerHeight = header->sizeHint().height();
    return m_headerHeight;
}

void BlockTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void BlockTable::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 14);
        m_titles.clear();
        m_headerHeight = -1;
        measureCells();
        measureColumns();
    }
}

} // namespace tandivo::ui
