#pragma once

// The lines of the sale for the order panel: name, detail, amount, and
// which one the keypad acts on. A cart change is applied as what it is (a
// line added at the end, one removed, the same lines changed), so the view
// keeps its place and repaints what it shows.

#include "features/pos/cart/cart_line.h"

#include <QAbstractListModel>
#include <QList>

namespace tandivo::pos {

class OrderLinesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        detailRole = Qt::UserRole + 1, // "2 kg x GHS 5.00  -10%"
        amountRole,                    // "GHS 9.00"
        selectedRole,
    };

    explicit OrderLinesModel(QObject *parent = nullptr);

    void setLines(QList<CartLineRef> lines);
    void setSelected(const CartLineRef &line);

    const QList<CartLineRef> &lines() const { return m_lines; }
    CartLineRef lineAt(int row) const;
    // The row of the line, -1 when it is not shown.
    int rowOf(const CartLineRef &line) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<CartLineRef> m_lines;
    CartLineRef m_selected;
};

} // namespace tandivo::pos
