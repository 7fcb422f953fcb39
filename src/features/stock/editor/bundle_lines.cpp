/*
 * Describes the bundle price table as columns of functions that read and write a row, on top of a
 * shared line model. Price and quantity go into the row as text, and the hint is worked out from
 * them and the current cost when it is asked for. The hint is not stored, so a change of cost
 * needs refreshHints() to reach the view.
 */
#include "features/stock/editor/bundle_lines.h"

#include "services/products/price_hints.h"
#include "shared/ui/theme.h"

#include <QBrush>

namespace tandivo::stock {

namespace {

// What a number cell writes into the draft: the text as typed, or the plain
// number when the house reading took a form the draft does not ("1,200").
QString typedOrPlain(const ui::CellInput &in)
{
    // For "1,200" the cell has the value 1200 but typedNumber() refuses the text, so the plain
    // number is written. Text that reads, or that has no value at all, is kept as typed.
    if (in.value && !typedNumber(in.text))
        return shortNumber(*in.value);
    return in.text;
}

std::optional<PriceHint> bundleHint(const QString &costText, const BundleRow &row)
{
    // A box quantity that does not read counts as 1, so the hint then treats the price as that of
    // a single unit.
    return markupHint(costValue(costText), row.price, typedNumber(row.qty).value_or(1));
}

} // namespace

BundleLines::BundleLines(std::function<QString()> costText, QObject *parent)
    : ui::LineModel<BundleRow>(
          {{.title = tr("Bundle Price (whole box, GHS)"),
            .kind = ui::CellKind::number,
            .name = QStringLiteral("bundlePrice"),
            .text = [](const BundleRow &r) { return r.price; },
            .write = [](BundleRow &r, const ui::CellInput &in) { r.price = typedOrPlain(in); },
            .takesUnreadable = true,
            .stretch = 3},
           {.title = tr("Box qty"),
            .kind = ui::CellKind::number,
            .name = QStringLiteral("bundleQty"),
            .text = [](const BundleRow &r) { return r.qty; },
            .write = [](BundleRow &r, const ui::CellInput &in) { r.qty = typedOrPlain(in); },
            .takesUnreadable = true,
            .stretch = 2},
           {.title = QString(),
            .kind = ui::CellKind::shown,
            .name = QStringLiteral("bundleHint"),
            .text = [this](const BundleRow &r) {
                // Runs when the cell is asked for its text; m_costText itself is set only after
                // the base constructor has taken these columns.
                const std::optional<PriceHint> h = bundleHint(m_costText(), r);
                return h ? h->text : QString();
            },
            .stretch = 4},
           {.title = QString(),
            .kind = ui::CellKind::button,
            .name = QStringLiteral("removeBundle"),
            .width = 40,
            .glyph = Glyph::close,
            .toolTip = tr("Remove this bundle price"),
            .press = [this](int row) { removeLine(row); }}},
          parent),
      m_costText(std::move(costText))
{
}

QVariant BundleLines::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == hintColumn && role == Qt::ForegroundRole) {
        const std::optional<PriceHint> h = bundleHint(m_costText(), line(index.row()));
        // No hint also gets the success colour, which does not show because the cell's text is
        // then empty.
        return QBrush(ui::color(h && h->warning ? ui::ColorRole::error : ui::ColorRole::success));
    }
    return ui::LineModel<BundleRow>::data(index, role);
}

void BundleLines::refreshHints()
{
    if (lineCount() > 0)
        Q_EMIT dataChanged(index(0, hintColumn), index(lineCount() - 1, hintColumn));
}

} // namespace tandivo::stock
