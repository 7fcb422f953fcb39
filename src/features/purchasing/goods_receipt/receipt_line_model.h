#pragma once

// The lines of a goods receipt: product, quantity, unit cost, the line's own
// transport, selling price, the line's value, what is on hand where the
// goods go with the margin and where the cost lands after carriage, batch
// and expiry (expiry-tracked products), and the remove button (the last
// line stays). A cell that does not read keeps its text and blocks the post.
//
//     auto *model = new ReceiptLineModel(this);
//     model->setOnHand([&catalog, branch](const QString &id) { return catalog.onHand(id, branch); });
//     model->setReceiptTerms(receipt);   // currency, rate, carriage: recomputes the landed costs

#include "services/purchasing/goods_receipt.h"

#include "shared/ui/line_model.h"

#include <functional>

namespace tandivo::purchasing {

class ReceiptLineModel : public ui::LineModel<ReceiptLine>
{
    Q_OBJECT
public:
    enum Column {
        productColumn,
        qtyColumn,
        costColumn,
        transportColumn,
        sellColumn,
        tiersColumn,
        valueColumn,
        figuresColumn,
        batchColumn,
        expiryColumn,
        removeColumn
    };

    explicit ReceiptLineModel(QObject *parent = nullptr);

    // The product picker's binding of a row (the table's).
    void setPickerBinding(std::function<void(SearchPickerField &, int)> bind) { m_bind = std::move(bind); }
    // What the transport button of a row runs.
    void setTransportAction(std::function<void(int)> action) { m_transport = std::move(action); }
    // What the price-tag button of a row runs (lines whose product has tier prices).
    void setTiersAction(std::function<void(int)> action) { m_tiers = std::move(action); }
    void setOnHand(std::function<double(const QString &)> onHand);
    // The receipt's currency, rate and carriage total: the landed costs
    // follow, and so does a cost that came with its product (a typed one stays).
    void setReceiptTerms(const QString &currency, double fxRate, double carriage);

    void setLines(QList<ReceiptLine> lines);
    void addLine();
    void removeLine(int row);
    // A product chosen on a line: its cost and selling price come with it;
    // none clears the three. Quantity, batch, expiry, transport and tier
    // prices stay.
    void choose(int row, std::optional<Product> product);
    void setTransport(int row, std::optional<double> amount);
    void setTierPrices(int row, QList<std::pair<QString, double>> prices);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QList<double> &landed() const { return m_landed; }
    QString money(double x) const;

private:
    using Columns = QList<ui::LineColumn<ReceiptLine>>;
    // The columns in the order of Column. They are made before the model
    // is: their buttons and pickers call back through `self` later, never now.
    static Columns entryColumns(ReceiptLineModel *self);
    static Columns priceColumns(ReceiptLineModel *self);
    static Columns trackColumns(ReceiptLineModel *self);

    void recompute();
    // A product's cost price at the receipt's rate.
    double productCost(const Product &product) const;

    std::function<void(SearchPickerField &, int)> m_bind;
    std::function<void(int)> m_transport;
    std::function<void(int)> m_tiers;
    std::function<double(const QString &)> m_onHand;
    QString m_currency;
    double m_fxRate = 1;
    double m_carriage = 0;
    QList<double> m_landed;
};

// What the price-tag button of a line says: its tier prices are set, its
// cost moved away from the product's (`landedInBase`, business currency), or neither.
QString tierButtonTip(const ReceiptLine &line, double landedInBase);

// "3" for a whole number, else the shortest decimal that reads back the same ("2.5").
QString shortNumber(double x);

// The small figures of a line: "have 4  ·  25%".
QString lineFigures(const ReceiptLine &line, double onHand, double landed, double fxRate);

} // namespace tandivo::purchasing
