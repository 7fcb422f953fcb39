/*
 * Shows a LabelChoice as table rows and writes ticks and copy counts straight back into it. The
 * choice is shared by reference; the model keeps a list of indices into its rows, and a table row
 * is turned into a choice row through that list before anything is read or changed. Ticks arrive
 * through setData and minus or plus through press, and both announce the changed row and then emit
 * choiceChanged. The indices must stay valid, so setShown has to follow a change to the set of
 * rows.
 */
#include "features/stock/labels/label_rows_model.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

namespace tandivo::stock {

namespace {

constexpr Glyph kMinus = Glyph(0xe15b); // the icon font's "remove"

} // namespace

// The choice must outlive the model, which keeps a reference and no copy.
LabelRowsModel::LabelRowsModel(LabelChoice &choice, QObject *parent) : QAbstractTableModel(parent), m_choice(choice)
{}

// Takes positions in m_choice.rows, in the order to show them. With {4, 7}, table row 1 reads and
// edits choice row 7.
void LabelRowsModel::setShown(QList<int> rows)
{
    beginResetModel();
    m_shown = std::move(rows);
    endResetModel();
}

int LabelRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int LabelRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant LabelRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case product:
        return tr("Product");
    case code:
        return tr("Code");
    case copies:
        return tr("Copies");
    default:
        return QString();
    }
}

QVariant LabelRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LabelRow &r = m_choice.rows.at(m_shown.at(index.row()));
    // Copies count for a ticked row that has a barcode; for other rows the minus, copies and plus
    // cells stay blank.
    const bool counting = r.selected && r.barcode;
    switch (index.column()) {
    case product:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return r.name;
        if (role == Qt::CheckStateRole)
            return r.selected ? Qt::Checked : Qt::Unchecked;
        break;
    case code:
        if (role == Qt::DisplayRole)
            return r.barcode ? QString(r.sku + QStringLiteral(" \u00B7 ") + *r.barcode)
                             : QString(r.sku + tr(" \u00B7 no barcode \u2014 generate one first"));
        if (role == Qt::ForegroundRole)
            return ui::color(r.barcode ? ui::ColorRole::mutedText : ui::ColorRole::warning);
        break;
    case minus:
    case plus:
        if (role == Qt::DecorationRole && counting) {
            // At one copy the minus is drawn in the disabled colour, matching press, which refuses
            // to go below one.
            const bool enabled = index.column() == plus || r.copies > 1;
            return icons::icon(index.column() == plus ? Glyph::add : kMinus, 18,
                               ui::color(enabled ? ui::ColorRole::primary : ui::ColorRole::disabledText));
        }
        if (role == Qt::ToolTipRole && counting)
            return index.column() == plus ? tr("One more") : tr("One fewer");
        break;
    case copies:
        if (role == Qt::DisplayRole && counting)
            return QString::number(r.copies);
        if (role == Qt::FontRole) {
            QFont f = ui::font(ui::TextRole::body, ui::Emphasis::strong);
            return f;
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        break;
    default:
        break;
    }
    return {};
}

Qt::ItemFlags LabelRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const LabelRow &r = m_choice.rows.at(m_shown.at(index.row()));
    // A product without a barcode lacks ItemIsEnabled, so its box cannot be ticked in the view.
    if (index.column() == product)
        return r.barcode ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                         : Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}

bool LabelRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != product || role != Qt::CheckStateRole)
        return false;
    LabelRow &r = m_choice.rows[m_shown.at(index.row())];
    if (!r.barcode)
        return false;
    r.selected = value.toInt() == Qt::Checked;
    // The whole row is announced because a tick also shows or hides the minus, copies and plus
    // cells.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount_ - 1));
    Q_EMIT choiceChanged();
    return true;
}

void LabelRowsModel::press(const QModelIndex &index)
{
    if (!index.isValid() || (index.column() != minus && index.column() != plus))
        return;
    LabelRow &r = m_choice.rows[m_shown.at(index.row())];
    if (!r.selected || !r.barcode)
        return;
    // Stops at one: 2 becomes 1, and a further minus returns before any signal. Dropping a label
    // is done by unticking it.
    if (index.column() == minus && r.copies <= 1)
        return;
    r.copies += index.column() == plus ? 1 : -1;
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount_ - 1));
    Q_EMIT choiceChanged();
}

} // namespace tandivo::stock
