#include "features/hotel/reports/report_card_model.h"

namespace tandivo::hotel {

ReportCardModel::ReportCardModel(QList<ReportCard> cards, Glyph glyph, QColor glyphColour, QObject *parent)
    : QAbstractListModel(parent), m_cards(std::move(cards)), m_glyph(glyph), m_glyphColour(glyphColour)
{}

int ReportCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ReportCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const ReportCard &card = m_cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return card.title;
    case lineRole:
        return card.line;
    case figureRole:
        return card.figure;
    case noteRole:
        return card.note;
    case owesRole:
        return card.owes;
    default:
        return {};
    }
}

} // namespace tandivo::hotel
