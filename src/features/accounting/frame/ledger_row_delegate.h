#pragma once

// Paints a row of the journal or the expenses: a small round badge (a
// letter, or a glyph), the title over a grey subtitle, each cut with an
// ellipsis, and the amount at the end in the money form, semi-bold (red
// when the model says). The texts come from the model's roles.

#include <QStyledItemDelegate>

namespace tandivo::accounting {

// The roles a ledger row's model answers; Qt::DisplayRole is the title.
namespace ledger_rows {
inline constexpr int subtitleRole = Qt::UserRole + 20;
inline constexpr int badgeRole = Qt::UserRole + 21;  // a letter; empty for the glyph
inline constexpr int amountRole = Qt::UserRole + 22; // double
inline constexpr int redRole = Qt::UserRole + 23;    // bool
} // namespace ledger_rows

class LedgerRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;

    LedgerRowDelegate(QString currency, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QString m_currency;
};

} // namespace tandivo::accounting
