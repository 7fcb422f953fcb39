#include "shared/ui/block_document.h"

#include "shared/ui/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tandivo::ui {

namespace {

constexpr int docPadding = 8;
constexpr int docRadius = 4;
constexpr int headerLine = -1;
constexpr int totalsLine = -2;
// A column's weight: its longest text in characters, kept within these.
constexpr int leastWeight = 4;
constexpr int mostWeight = 34;

QFont docFont(bool strong)
{
    return font(TextRole::caption, strong ? Emphasis::strong : Emphasis::plain);
}

} // namespace

BlockDocument::BlockDocument(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_emptyText(tr("No data."))
{
    setObjectName(objectName);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BlockDocument::setBlock(Block block)
{
    m_block = std::move(block);
    rearrange();
}

void BlockDocument::setTotalsRule(BlockTotalsRule rule)
{
    m_rule = std::move(rule);
    rearrange();
}

void BlockDocument::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

QList<double> BlockDocument::columnShares() const
{
    double sum = 0;
    for (double w : m_weights)
        sum += w;
    QList<double> shares;
    for (double w : m_weights)
        shares.append(sum > 0 ? w / sum : 0);
    return shares;
}

void BlockDocument::rearrange()
{
    m_order.clear();
    QList<int> body;
    QList<int> serviceTotals;
    for (int r = 0; r < m_block.rows.size(); ++r)
        (m_block.rows.at(r).serviceTotal ? serviceTotals : body).append(r);
    m_totals.clear();
    if (m_rule && serviceTotals.isEmpty()) {
        m_totals = m_rule(m_block.columns, BlockRowsView(m_block.rows, body));
        // A totals row with nothing in it is left out.
        if (std::all_of(m_totals.cbegin(), m_totals.cend(), [](const BlockCell &c) { return c.text.isEmpty(); }))
            m_totals.clear();
    }
    m_order = body + serviceTotals;

    m_weights.clear();
    for (int c = 0; c < m_block.columns.size(); ++c) {
        qsizetype longest = m_block.columns.at(c).title.size();
        for (const BlockRow &row : std::as_const(m_block.rows))
            longest = std::max(longest, row.cell(c).text.size());
        m_weights.append(std::clamp<qsizetype>(longest, leastWeight, mostWeight));
    }
    m_laidOutFor = -1;
    m_heightFor.clear();
    m_advance.clear();
    updateGeometry();
    update();
}

const BlockCell &BlockDocument::cellOf(int row, int column) const
{
    static const BlockCell empty;
    if (row == totalsLine)
        return column < m_totals.size() ? m_totals.at(column) : empty;
    return m_block.rows.at(row).cell(column);
}

void BlockDocument::layOut(int width) const
{
    if (width == m_laidOutFor)
        return;
    m_laidOutFor = width;
    m_lines.clear();
    m_columnLeft.clear();
    const QFontMetrics plain(docFont(false));
    const QFontMetrics strong(docFont(true));
    const int oneLine = std::max(plain.height(), strong.height()) + 2 * docPadding;
    if (m_block.rows.isEmpty() || m_block.columns.isEmpty()) {
        m_height = oneLine;
        return;
    }
    const int inner = std::max(0, width - 2);
    const QList<double> shares = columnShares();
    double left = 1;
    for (double share : shares) {
        m_columnLeft.append(int(left));
        left += share * inner;
    }
    m_columnLeft.append(width - 1);

    const bool dense = isDense();
    const int columns = int(m_block.columns.size());
    const auto textOf = [&](int row, int c) -> const QString & {
        return row == headerLine ? m_block.columns.at(c).title : cellOf(row, c).text;
    };
    if (!dense && m_advance.isEmpty())
        m_advance.fill(-1, (m_block.rows.size() + 2) * columns);
    // Most cells are far shorter than their column: a text of Latin letters
    // no longer than the room holds of the widest letter surely fits, and
    // only the others are measured (once, kept for other widths).
    const int widestPlain = plain.maxWidth();
    const int widestStrong = strong.maxWidth();
    const auto surelyFits = [](const QString &text, int widest, int room) {
        if (text.size() * widest > room)
            return false;
        return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() < 0x0250; });
    };
    auto heightOf = [&](int row) {
        if (dense)
            return oneLine;
        const QFontMetrics &fm = row < 0 ? strong : plain;
        const int widest = row < 0 ? widestStrong : widestPlain;
        int tallest = fm.height();
        for (int c = 0; c < columns; ++c) {
            const QString &text = textOf(row, c);
            const int room = m_columnLeft.at(c + 1) - m_columnLeft.at(c) - 2 * docPadding;
            if (text.isEmpty() || surelyFits(text, widest, room))
                continue;
            int &advance = m_advance[(row + 2) * columns + c];
            if (advance < 0)
                advance = fm.horizontalAdvance(text);
            // Most cells fit on their line: measured whole only when they do not.
            if (advance <= room)
                continue;
            tallest = std::max(tallest, fm.boundingRect(QRect(0, 0, std::max(1, room), 1 << 20),
                                                        Qt::TextWordWrap, text).height());
        }
        return tallest + 2 * docPadding;
    };
    int top = 1;
    auto add = [&](int row) {
        const int h = heightOf(row);
        m_lines.append({row, top, h});
        top += h;
    };
    m_lines.reserve(m_order.size() + 2);
    add(headerLine);
    for (int r : m_order)
        add(r);
    if (!m_totals.isEmpty())
        add(totalsLine);
    m_height = top + 1;
}

int BlockDocument::heightForWidth(int width) const
{
    if (const auto known = m_heightFor.constFind(width); known != m_heightFor.cend())
        return *known;
    // A long block is laid out only for the width it has: the widths a layout
    // tries on its way get one line per row, and the resize to the width it
    // gives lays it out (resizeEvent).
    if (m_block.rows.size() > exactRowsUpTo && width != this->width())
        return leastHeight();
    layOut(width);
    m_heightFor.insert(width, m_height);
    return m_height;
}

QSize BlockDocument::sizeHint() const
{
    const int w = std::max(320, width());
    return {w, heightForWidth(w)};
}

int BlockDocument::leastHeight() const
{
    const QFontMetrics plain(docFont(false));
    const QFontMetrics strong(docFont(true));
    const int oneLine = std::max(plain.height(), strong.height()) + 2 * docPadding;
    const int lines = m_block.rows.isEmpty() || m_block.columns.isEmpty()
                          ? 1
                          : int(m_order.size()) + 1 + (m_totals.isEmpty() ? 0 : 1);
    return lines * oneLine + 2;
}

QSize BlockDocument::minimumSizeHint() const
{
    // A long block: one line per row at the least (the layout asks
    // heightForWidth for the width it gives), not laid out for the narrowest.
    if (m_block.rows.size() > exactRowsUpTo)
        return {120, leastHeight()};
    return {120, heightForWidth(std::max(120, width()))};
}

void BlockDocument::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void BlockDocument::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_laidOutFor = -1;
        m_heightFor.clear();
        m_advance.clear();
        updateGeometry();
    }
}

void BlockDocument::paintEvent(QPaintEvent *event)
{
    layOut(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_lines.isEmpty()) {
        p.setFont(docFont(false));
        p.setPen(color(ColorRole::mutedText));
        p.drawText(rect().adjusted(docPadding, 0, -docPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, m_emptyText);
        return;
    }
    QPainterPath outline;
    outline.addRoundedRect(frame, docRadius, docRadius);
    p.setClipPath(outline);
    p.fillRect(rect(), color(ColorRole::surface));

    const QFont plain = docFont(false);
    const QFont strong = docFont(true);
    const int exposedTop = event->rect().top();
    const int exposedBottom = event->rect().bottom();
    auto first = std::lower_bound(m_lines.cbegin(), m_lines.cend(), exposedTop,
                                  [](const Line &l, int y) { return l.top + l.height <= y; });
    int bodyIndex = int(std::distance(m_lines.cbegin(), first)) - 1; // the header is line 0
    for (auto it = first; it != m_lines.cend() && it->top <= exposedBottom; ++it, ++bodyIndex) {
        const Line &line = *it;
        const bool isHeader = line.row == headerLine;
        const bool isTotal = line.row == totalsLine || (line.row >= 0 && m_block.rows.at(line.row).serviceTotal);
        const QRect band(0, line.top, width(), line.height);
        if (isHeader)
            p.fillRect(band, color(ColorRole::accentTint));
        else if (isTotal)
            p.fillRect(band, color(ColorRole::totalsTint));
        else if (bodyIndex % 2 == 1)
            p.fillRect(band, color(ColorRole::surfaceVariant));
        p.setFont(isHeader || isTotal ? strong : plain);
        for (int c = 0; c < m_block.columns.size(); ++c) {
            const BlockColumn &column = m_block.columns.at(c);
            const QRect cell(m_columnLeft.at(c) + docPadding, line.top + docPadding,
                             m_columnLeft.at(c + 1) - m_columnLeft.at(c) - 2 * docPadding,
                             line.height - 2 * docPadding);
            const BlockCell &value = isHeader ? BlockCell{column.title, std::nullopt} : cellOf(line.row, c);
            QColor ink = color(ColorRole::onSurface);
            if (isHeader || isTotal)
                ink = color(ColorRole::primary);
            else if (column.numeric && value.number && *value.number < 0)
                ink = color(ColorRole::error);
            p.setPen(ink);
            const Qt::Alignment align = Qt::AlignVCenter | (column.numeric ? Qt::AlignRight : Qt::AlignLeft);
            if (isDense()) {
                p.drawText(cell, int(align), p.fontMetrics().elidedText(value.text, Qt::ElideRight, cell.width()));
            } else {
                p.save();
                p.setClipRect(cell.adjusted(0, 0, 0, 1), Qt::IntersectClip);
                p.drawText(cell, int(align) | Qt::TextWordWrap, value.text);
                p.restore();
            }
        }
    }
    p.setClipping(false);
    p.setPen(QPen(color(ColorRole::outlineVariant), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, docRadius, docRadius);
}

} // namespace tandivo::ui
