/*
 * Answers header requests for any record model from its column titles and kinds; vertical headers
 * and sections out of range fall back to Qt's default.
 */
#include "shared/ui/record_model.h"

namespace tandivo::ui {

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return columnTitle(section);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter |
                   (columnKind(section) == ColumnKind::text ? Qt::AlignLeft : Qt::AlignRight));
    // Lets code that holds only an abstract model learn a column's kind.
    case kindRole:
        return int(columnKind(section));
    default:
        return {};
    }
}

} // namespace tandivo::ui
