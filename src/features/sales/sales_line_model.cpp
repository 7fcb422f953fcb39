/*
 * Holds the lines of a sales document and turns edits into texts, parsed numbers, prices and
 * change signals. Number edits come in through setData() and product choices through choose();
 * both change the line first and then call lineChanged(), so listeners read finished values.
 * Changes to the set of lines go between Qt's begin and end calls, which keep persistent indexes
 * and open editors in step with the rows. Totals are summed afresh from the lines on request, and
 * totalsChanged tells listeners when to ask again.
 */
#include "features/sales/sales_line_model.h"

#include "core/format.h"

namespace tandivo::sales {

// Starts with one blank line, which setLines() and removeLine() keep as the minimum.
SalesLineModel::SalesLineModel(QObject *parent) : QAbstractTableModel(parent), m_lines{EditorLine{}} {}

void SalesLineModel::setLines(QList<EditorLine> lines)
{
    // An empty list would leave no row to type in, so it becomes one blank line.
    if (lines.isEmpty())
        lines.append(EditorLine{});
    // The reset makes every persistent index invalid, so handlers that still hold one from the old
    // lines do nothing.
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
    Q_EMIT totalsChanged();
}

void SalesLineModel::addLine()
{
    // The new row's number is the old size: with two lines, rows 0 and 1, the new one is row 2.
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(EditorLine{});
    endInsertRows();
    // The remove buttons of the other rows come alive.
    Q_EMIT dataChanged(index(0, removeColumn), index(row, removeColumn));
    Q_EMIT totalsChanged();
}

void SalesLineModel::removeLine(int row)
{
    // The size test repeats the rule that flags() shows through the disabled button, so a direct
    // call cannot empty the model either.
    if (m_lines.size() <= 1 || row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    // Going from two lines to one changes the flags of the line that stays, and this signal makes
    // its button refresh. The size is read after the removal, so the last index is a valid row.
    Q_EMIT dataChanged(index(0, removeColumn), index(int(m_lines.size()) - 1, removeColumn));
    Q_EMIT totalsChanged();
}

void SalesLineModel::choose(int row, std::optional<Product> product)
{
    if (row < 0 || row >= m_lines.size())
        return;
    // The current tier goes along, so a product chosen after setTier() is handled with that tier.
    sales::choose(m_lines[row], std::move(product), m_tier);
    lineChanged(row);
}

void SalesLineModel::setTier(std::optional<QString> tierId)
{
    // The tier is stored before the loop because later choices and quantity edits use it too.
    m_tier = std::move(tierId);
    for (int row = 0; row < m_lines.size(); ++row) {
        reprice(m_lines[row], m_tier);
        lineChanged(row);
    }
}

double SalesLineModel::subtotal() const
{
    double sum = 0;
    for (const EditorLine &l : m_lines)
        sum += l.net();
    return sum;
}

double SalesLineModel::taxTotal() const
{
    double sum = 0;
    for (const EditorLine &l : m_lines)
        sum += l.tax();
    return sum;
}

int SalesLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int SalesLineModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant SalesLineModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EditorLine &l = m_lines.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == productColumn ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                               : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == removeColumn)
        return tr("Remove line");
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case productColumn:
        return l.product ? l.product->name : QString();
    case quantityColumn:
        return l.quantityText;
    case priceColumn:
        return l.priceText;
    case discountColumn:
        return l.discountText;
    case taxColumn:
        return l.taxText;
    case amountColumn:
        // The line's net amount, without tax. These figures are what subtotal() adds up, while tax
        // is only in taxTotal().
        return format::fixed(l.net());
    default:
        return {};
    }
}

QVariant SalesLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == productColumn ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                        : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case productColumn:
        return tr("Product");
    case quantityColumn:
        return tr("Qty");
    case priceColumn:
        return tr("Price");
    case discountColumn:
        return tr("Disc.%");
    case taxColumn:
        return tr("Tax%");
    case amountColumn:
        return tr("Amount");
    default:
        return QString();
    }
}

Qt::ItemFlags SalesLineModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    // The amount is calculated, so it stays enabled but cannot be edited.
    if (index.column() != amountColumn)
        f |= Qt::ItemIsEditable;
    if (index.column() == removeColumn && m_lines.size() <= 1)
        f &= ~Qt::ItemIsEnabled;
    return f;
}

bool SalesLineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // A reference into the list, so the list must not grow or shrink before the edit is finished.
    EditorLine &l = m_lines[index.row()];
    const QString text = value.toString();
    switch (index.column()) {
    case quantityColumn:
        l.quantityText = text;
        l.quantity = readQuantity(text);
        // Repricing comes before the signal, so the new quantity and any new price reach the views
        // together.
        reprice(l, m_tier);
        break;
    case priceColumn:
        l.priceText = text;
        l.unitPrice = readPrice(text);
        // Set even when the text is cleared or unreadable. It marks the price as the user's own,
        // and a change of tier reprices only untyped lines.
        l.priceTyped = true;
        break;
    case discountColumn:
        l.discountText = text;
        l.discountPct = readPercent(text);
        break;
    case taxColumn:
        l.taxText = text;
        l.taxRate = readPercent(text);
        break;
    // Product, amount and remove cells refuse text; a product is set through choose().
    default:
        return false;
    }
    lineChanged(index.row());
    return true;
}

void SalesLineModel::lineChanged(int row)
{
    // Signals the whole row, since one edit can change other cells too: a new discount also
    // changes the amount.
    Q_EMIT dataChanged(index(row, 0), index(row, columnTotal - 1));
    Q_EMIT totalsChanged();
}

} // namespace tandivo::sales
