#pragma once

// The cards of one list of a hotel report (arrivals, departures, the guest
// ledger) as painted rows: the list's glyph, the title over a grey line, and
// at the right the figure (red when owed) over a small grey note when there
// is one. No widget per card, so a ledger of thousands of guests opens at once.

#include "features/hotel/reports/hotel_report.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QAbstractListModel>

namespace tandivo::hotel {

class ReportCardModel : public QAbstractListModel
{
    Q_OBJECT
public:
    ReportCardModel(QList<ReportCard> cards, Glyph glyph, ui::ColorRole glyphColour,
                    QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<ReportCard> m_cards;
    Glyph m_glyph;
    ui::ColorRole m_glyphColour;
};

} // namespace tandivo::hotel
