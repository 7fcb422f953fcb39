#pragma once

// The editor's lines as a table: Product, Qty, Price, Disc.%, Tax%, Amount
// and a column for the remove buttons. The model owns the lines and their
// rules: every edit goes through it, and it prices lines for the customer's
// tier. There is always at least one line.
//
//     auto *model = new SalesLineModel(this);
//     model->choose(0, product);
//     model->setData(model->index(0, SalesLineModel::quantityColumn), u"3"_s);
//     double total = model->total();

#include "features/sales/editor_line.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>

namespace tandivo::sales {

class SalesLineModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        productColumn,
        quantityColumn,
        priceColumn,
        discountColumn,
        taxColumn,
        amountColumn,
        removeColumn,
        columnTotal
    };

    explicit SalesLineModel(QObject *parent = nullptr);

    const QList<EditorLine> &lines() const { return m_lines; }
    const EditorLine &line(int row) const { return m_lines.at(row); }

    // Replaces every line (at least one blank line stays).
    void setLines(QList<EditorLine> lines);
    void addLine();
    // Does nothing to the last line left.
    void removeLine(int row);
    void choose(int row, std::optional<Product> product);
    // Prices every untyped line again for the tier, in order.
    void setTier(std::optional<QString> tierId);

    double subtotal() const;
    double taxTotal() const;
    double total() const { return subtotal() + taxTotal(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display: the product's name, the texts as typed, the amount with two
    // decimals. Edit: the texts as typed.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The typed text of a number column.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // Any amount may have changed.
    void totalsChanged();

private:
    void lineChanged(int row);

    QList<EditorLine> m_lines;
    std::optional<QString> m_tier;
};

} // namespace tandivo::sales
