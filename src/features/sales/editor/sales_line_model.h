#pragma once

// The editor's lines as a table: Product, Qty, Price, Disc.%, Tax%, Amount
// and a column for the remove buttons, on the kit's line model. The model
// owns the lines and their rules: every edit goes through it, and it prices
// lines for the customer's tier. There is always at least one line. Each
// number is kept as typed; a text that does not read is still taken by the
// line's own reading (sales::readQuantity ...) and reported by the kit, so
// that the editor's save stops on it.
//
//     auto *model = new SalesLineModel(this);
//     model->choose(0, product);
//     model->setData(model->index(0, SalesLineModel::quantityColumn), u"3"_s);
//     double total = model->total();

#include "features/sales/editor/editor_line.h"

#include "shared/ui/line_model.h"

#include <functional>
#include <optional>

namespace tandivo::sales {

class SalesLineModel : public ui::LineModel<EditorLine>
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

    // How the product cell's picker of a row gets its options (the table's products).
    void setPickerBinding(std::function<void(SearchPickerField &, int)> bind) { m_bind = std::move(bind); }

Q_SIGNALS:
    // Any amount may have changed.
    void totalsChanged();

private:
    void removeButtonsChanged();

    std::optional<QString> m_tier;
    std::function<void(SearchPickerField &, int)> m_bind;
};

} // namespace tandivo::sales
