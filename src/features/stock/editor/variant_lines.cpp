/*
 * Describes the variant table as five columns for the generic line model: how a cell reads its
 * text from a row, and how the SKU and price difference are written back. The final price isn't
 * written to the row; it is worked out on reading from the retail text and the difference, so
 * refreshFinals() has to be called when the retail price changes.
 */
#include "features/stock/editor/variant_lines.h"

#include "services/products/product_variants.h"
#include "shared/ui/theme.h"

#include <QFont>

namespace tandivo::stock {

// The columns must stand in the order of the Column enum, since data() and refreshFinals() address
// them by it. What retailText captures must live as long as the model, which calls it whenever a
// final price is read.
VariantLines::VariantLines(std::function<QString()> retailText, QObject *parent)
    : ui::LineModel<VariantRow>(
          {{.title = tr("Variant"),
            .kind = ui::CellKind::shown,
            .text = [](const VariantRow &r) {
                const QString label = r.label();
                return label.isEmpty() ? QStringLiteral("—") : label;
            },
            .alignment = Qt::AlignLeft | Qt::AlignVCenter,
            .stretch = 3},
           {.title = tr("SKU / barcode ref"),
            .kind = ui::CellKind::text,
            .name = QStringLiteral("variantSku"),
            .text = [](const VariantRow &r) { return r.sku; },
            .write = [](VariantRow &r, const ui::CellInput &in) { r.sku = in.text; },
            .stretch = 4},
           {.title = tr("Price +/−"),
            .kind = ui::CellKind::number,
            .name = QStringLiteral("variantDelta"),
            .text = [](const VariantRow &r) { return r.priceDelta; },
            .write =
                [](VariantRow &r, const ui::CellInput &in) {
                    // Keeps the text as typed when typedNumber() can read it or when the cell
                    // gives no value; otherwise the value is stored as shortNumber() writes it.
                    r.priceDelta = in.value && !typedNumber(in.text) ? shortNumber(*in.value) : in.text;
                },
            .allowNegative = true,
            .takesUnreadable = true,
            .stretch = 2},
           {.title = tr("Final"),
            .kind = ui::CellKind::shown,
            .name = QStringLiteral("variantFinal"),
            .text = [retailText](const VariantRow &r) { return variantFinalPrice(retailText(), r.priceDelta); },
            .alignment = Qt::AlignRight | Qt::AlignVCenter,
            .stretch = 2},
           {.title = QString(),
            .kind = ui::CellKind::button,
            .name = QStringLiteral("removeVariant"),
            .width = 40,
            .glyph = Glyph::close,
            .toolTip = tr("Remove this variant"),
            .press = [this](int row) { removeLine(row); }}},
          parent)
{
}

QVariant VariantLines::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == labelColumn && role == Qt::FontRole) {
        return ui::font(ui::TextRole::body, ui::Emphasis::strong);
    }
    return ui::LineModel<VariantRow>::data(index, role);
}

void VariantLines::refreshFinals()
{
    // With no lines the last row would be -1, which gives no valid index to signal.
    if (lineCount() > 0)
        Q_EMIT dataChanged(index(0, finalColumn), index(lineCount() - 1, finalColumn));
}

} // namespace tandivo::stock
