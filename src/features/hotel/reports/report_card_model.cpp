/*
 * Serves a fixed list of cards to a view, one row per card, with the glyph and its colour shared
 * by the whole list. The cards are set at construction and not changed afterwards, so no change
 * signals are needed.
 */
#include "features/hotel/reports/report_card_model.h"

#include "shared/ui/row_texts.h"

namespace tandivo::hotel {

ReportCardModel::ReportCardModel(QList<ReportCard> cards, Glyph glyph, ui::ColorRole glyphColour,
                                 QObject *parent)
    : QAbstractListModel(parent), m_cards(std::move(cards)), m_glyph(glyph), m_glyphColour(glyphColour)
{}

int ReportCardModel::rowCount(const QModelIndex &parent) const
{
    // A card has no children; only the root has rows.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ReportCardModel::data(const QModelIndex &index, int role) const
{
    // An index that is invalid, out of range or from another model gets an empty value before
    // m_cards is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ReportCard &card = m_cards.at(index.row());
    return ui::rowData(role, [&] {
        return ui::RowTexts{.glyph = m_glyph,
                            .tone = m_glyphColour,
                            .title = card.title,
                            .subtitle = card.line,
                            .figure = card.figure,
                            .figureTone = card.owes ? std::optional(ui::ColorRole::error) : std::nullopt,
                            .caption = card.note};
    });
}

} // namespace tandivo::hotel
