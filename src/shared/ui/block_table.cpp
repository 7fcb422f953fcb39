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
// Cells measured per column: only the longest texts (by characters) are.
constexpr int measuredPerColumn = 64;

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
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        fillSortList();
        measureBlock();
    });
    // New totals may be wider.
    connect(m_model, &BlockTableModel::arranged, this, [this] {
        measureColumns();
        followModel();
    });
    followModel();
}

void BlockTable::setBlock(Block block)
{
    m_model->setBlock(std::move(block));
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
    m_sort->clear();
    m_sort->addItem(tr("Default"), -1);
    const QList<BlockColumn> &columns = m_model->block().columns;
    for (int c = 0; c < columns.size(); ++c)
        m_sort->addItem(columns.at(c).title, c);
    ui::selectData(m_sort, m_model->sortColumn());
}

void BlockTable::showDirection()
{
    const bool up = m_model->ascending();
    m_direction->setVisible(m_model->sortColumn() >= 0);
    m_direction->setIcon(icons::icon(up ? Glyph::arrowUpward : Glyph::arrowDownward, 18,
                                     color(ColorRole::onSurfaceVariant)));
    m_direction->setToolTip(up ? tr("Ascending") : tr("Descending"));
    m_direction->setAccessibleName(m_direction->toolTip());
}

void BlockTable::measureBlock()
{
    // Figures of one length are about as wide: only the longest texts of
    // each column (by characters) are measured, over the whole block, so that
    // any row a sort brings in fits.
    const Block &block = m_model->block();
    const QFontMetrics plain = m_view->fontMetrics();
    QFont strong = m_view->font();
    strong.setWeight(QFont::Bold);
    const QFontMetrics bold(strong);
    m_cellWidths.clear();
    for (int c = 0; c < block.columns.size(); ++c) {
        qsizetype longest = 0;
        for (const BlockRow &row : block.rows)
            longest = std::max(longest, row.cell(c).text.size());
        int width = 0;
        int measured = 0;
        for (const BlockRow &row : block.rows) {
            const QString &text = row.cell(c).text;
            if (text.size() + 1 < longest)
                continue;
            width = std::max(width, (row.serviceTotal ? bold : plain).horizontalAdvance(text));
            if (++measured == measuredPerColumn)
                break;
        }
        m_cellWidths.append(width);
    }
    measureColumns();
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
    const QFontMetrics header(ui::font(TextRole::caption, Emphasis::strong));
    m_natural.clear();
    for (int c = 0; c < columns.size(); ++c) {
        const BlockColumn &col = columns.at(c);
        int width = std::max(header.horizontalAdvance(col.title), m_cellWidths.at(c));
        // The totals row is often the widest figure.
        if (c < model.totals().size())
            width = std::max(width, bold.horizontalAdvance(model.totals().at(c).text));
        width += cellPadding;
        if (!col.numeric) {
            const int least = header.horizontalAdvance(col.title) + cellPadding;
            width = c == 0 ? std::clamp(width, std::max(firstTextLeast, least), std::max(firstTextMost, least))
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
    const int rowsHeight = m_view->horizontalHeader()->sizeHint().height() +
                           m_model->rowCount() * m_view->verticalHeader()->defaultSectionSize();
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
    const int height = m_view->horizontalHeader()->sizeHint().height() +
                       m_model->rowCount() * m_view->verticalHeader()->defaultSectionSize() +
                       2 * m_view->frameWidth() +
                       (sideways ? m_view->horizontalScrollBar()->sizeHint().height() : 0);
    m_view->setFixedHeight(height);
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
        measureBlock();
    }
}

} // namespace tandivo::ui
