#pragma once

// The cards of one list of a hotel report (arrivals, departures, the guest
// ledger), painted by a ReportCardDelegate: no widget per card, so a ledger
// of thousands of guests opens at once.

#include "features/hotel/reports/hotel_report.h"

#include "shared/icons.h"

#include <QAbstractListModel>
#include <QColor>

namespace tandivo::hotel {

class ReportCardModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        lineRole = Qt::UserRole + 1, // the grey line under the title
        figureRole,                  // the figure at the right
        noteRole,                    // the small grey line under it, or empty
        owesRole,                    // the figure in red
    };

    ReportCardModel(QList<ReportCard> cards, Glyph glyph, QColor glyphColour, QObject *parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    QColor glyphColour() const { return m_glyphColour; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<ReportCard> m_cards;
    Glyph m_glyph;
    QColor m_glyphColour;
};

} // namespace tandivo::hotel
