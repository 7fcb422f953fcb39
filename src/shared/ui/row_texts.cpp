/*
 * Answers one item role from a RowTexts, and reads the whole struct back out of an index.
 */
#include "shared/ui/row_texts.h"

#include <QModelIndex>

namespace tandivo::ui {

QVariant rowData(const RowTexts &texts, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return texts.title;
    case Qt::ToolTipRole:
        // An invalid variant tells the view there is no tool tip to show.
        return texts.subtitle.isEmpty() ? QVariant() : QVariant(texts.subtitle);
    case rowTextsRole:
        return QVariant::fromValue(texts);
    default:
        return {};
    }
}

RowTexts rowTextsAt(const QModelIndex &index)
{
    // value() yields a default RowTexts when the variant is invalid.
    return index.data(rowTextsRole).value<RowTexts>();
}

} // namespace tandivo::ui
