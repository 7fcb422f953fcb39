/*
 * Sets up the package table as columns of functions over a row. The product cell shows a name
 * looked up from the stored id, and its picker is wired by a function given from outside. A chosen
 * product is put into its row through choose().
 */
#include "features/stock/editor/component_lines.h"

namespace tandivo::stock {

ComponentLines::ComponentLines(const QString &productTitle, std::function<QString(const QString &)> nameOf,
                               QObject *parent)
    : ui::LineModel<PackageRow>(
          {{.title = productTitle,
            .kind = ui::CellKind::product,
            .name = QStringLiteral("componentPicker"),
            .text = [nameOf](const PackageRow &r) { return r.productId ? nameOf(*r.productId) : QString(); },
            .stretch = 5,
            .pickerHint = tr("Type a product name or code"),
            .bindPicker =
                [this](SearchPickerField &picker, int row) {
                    // Read when a picker is bound, so setPickerBinding() can come after
                    // construction; until then a picker is left unwired.
                    if (m_bind)
                        m_bind(picker, row);
                }},
           {.title = tr("Qty"),
            .kind = ui::CellKind::quantity,
            .name = QStringLiteral("componentQty"),
            .text = [](const PackageRow &r) { return r.qty; },
            .write =
                [](PackageRow &r, const ui::CellInput &in) {
                    // With "1,200", which typedNumber() does not take, the value 1200 is written
                    // as a plain number; other text stays as typed.
                    r.qty = in.value && !typedNumber(in.text) ? shortNumber(*in.value) : in.text;
                },
            .takesUnreadable = true,
            .stretch = 2},
           {.title = QString(),
            .kind = ui::CellKind::button,
            .name = QStringLiteral("removeComponent"),
            .width = 40,
            .glyph = Glyph::close,
            .toolTip = tr("Remove this component"),
            .press = [this](int row) { removeLine(row); }}},
          parent)
{
}

void ComponentLines::choose(int row, std::optional<QString> productId)
{
    // A row outside the list is ignored, and nullopt clears the product, which leaves the name
    // cell blank.
    if (row >= 0 && row < lineCount())
        changeLine(row, [&productId](PackageRow &r) { r.productId = std::move(productId); });
}

} // namespace tandivo::stock
