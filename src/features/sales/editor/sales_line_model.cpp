/*
 * Defines the columns of the sales lines and the edits that keep prices and sums in step. An
 * editable column pairs a reader of the line with a writer that stores the typed text beside the
 * number read from it; writing a quantity also reprices the line. Choosing a product and changing
 * the tier both go through changeLine. The base's linesChanged is passed on as totalsChanged, the
 * moment to read the sums again.
 */
#include "features/sales/editor/sales_line_model.h"

#include "core/format.h"

namespace tandivo::sales {

namespace {

// The order here must match SalesLineModel::Column, since the model and the table address cells by
// those numbers. The tier and the binding come as pointers so that the callbacks read their
// current values; a copy would stay at what it was when the columns were built.
QList<ui::LineColumn<EditorLine>> lineColumns(SalesLineModel *model, const std::optional<QString> *tier,
                                              const std::function<void(SearchPickerField &, int)> *bind)
{
    using Line = EditorLine;
    using In = ui::CellInput;
    // Quantities and prices are taken as typed, negatives too; the save checks them.
    // Discounts and rates read their own way (held to 0..100).
    return {
        {.title = SalesLineModel::tr("Product"),
         .kind = ui::CellKind::product,
         .name = QStringLiteral("linePicker"),
         .text = [](const Line &l) { return l.product ? l.product->name : QString(); },
         .stretch = 5,
         .pickerHint = SalesLineModel::tr("Type a product name or code"),
         .createLabel = SalesLineModel::tr("Add \"%s\" as a new product"),
         .bindPicker =
             [bind](SearchPickerField &picker, int row) {
                 // The binding is empty until a table sets it, and calling an empty std::function
                 // would throw.
                 if (*bind)
                     (*bind)(picker, row);
             }},
        {.title = SalesLineModel::tr("Qty"),
         .kind = ui::CellKind::quantity,
         .name = QStringLiteral("lineQty"),
         .text = [](const Line &l) { return l.quantityText; },
         .write =
             [tier](Line &l, const In &in) {
                 // The text is kept as well as the number, so the cell shows what was typed and
                 // the save check can name a text that does not read.
                 l.quantityText = in.text;
                 l.quantity = readQuantity(in.text);
                 // Runs after the new quantity is stored, so that the price is worked out for that
                 // quantity and the current tier.
                 reprice(l, *tier);
             },
         .allowNegative = true,
         .takesUnreadable = true,
         .stretch = 2},
        {.title = SalesLineModel::tr("Price"),
         .kind = ui::CellKind::money,
         .name = QStringLiteral("linePrice"),
         .text = [](const Line &l) { return l.priceText; },
         .write =
             [](Line &l, const In &in) {
                 l.priceText = in.text;
                 l.unitPrice = readPrice(in.text);
                 // Marks the price as entered by hand, so that a later change of tier leaves it
                 // alone.
                 l.priceTyped = true;
             },
         .allowNegative = true,
         .takesUnreadable = true,
         .stretch = 2},
        {.title = SalesLineModel::tr("Disc.%"),
         .kind = ui::CellKind::number,
         .name = QStringLiteral("lineDiscount"),
         .text = [](const Line &l) { return l.discountText; },
         .write =
             [](Line &l, const In &in) {
                 l.discountText = in.text;
                 l.discountPct = readPercent(in.text);
             },
         .allowNegative = true,
         .takesUnreadable = true,
         .stretch = 2},
        {.title = SalesLineModel::tr("Tax%"),
         .kind = ui::CellKind::number,
         .name = QStringLiteral("lineTax"),
         .text = [](const Line &l) { return l.taxText; },
         .write =
             [](Line &l, const In &in) {
                 l.taxText = in.text;
                 l.taxRate = readPercent(in.text);
             },
         .allowNegative = true,
         .takesUnreadable = true,
         .stretch = 2},
        {.title = SalesLineModel::tr("Amount"),
         .kind = ui::CellKind::shown,
         .text = [](const Line &l) { return format::fixed(l.net()); },
         .stretch = 2},
        {.title = QString(),
         .kind = ui::CellKind::button,
         .name = QStringLiteral("lineRemove"),
         // The last line stays.
         .enabled = [model](const Line &) { return model->lineCount() > 1; },
         .width = 40,
         .glyph = Glyph::close,
         .toolTip = SalesLineModel::tr("Remove line"),
         .press = [model](int row) { model->removeLine(row); }},
    };
}

} // namespace

// The base is built before m_tier and m_bind exist, so only their addresses may be passed here.
// Nothing may read through them until the constructor's body runs, when both are ready.
SalesLineModel::SalesLineModel(QObject *parent)
    : ui::LineModel<EditorLine>(lineColumns(this, &m_tier, &m_bind), parent)
{
    // Connected before the first line is set, and signal to signal, so no slot of its own is
    // needed.
    connect(this, &ui::LineTableModel::linesChanged, this, &SalesLineModel::totalsChanged);
    ui::LineModel<EditorLine>::setLines({EditorLine{}});
}

void SalesLineModel::setLines(QList<EditorLine> lines)
{
    // Keeps the rule of at least one line: an empty list becomes one blank line.
    if (lines.isEmpty())
        lines.append(EditorLine{});
    ui::LineModel<EditorLine>::setLines(std::move(lines));
}

void SalesLineModel::addLine()
{
    appendLine(EditorLine{});
    // The remove buttons of the other rows come alive.
    removeButtonsChanged();
}

void SalesLineModel::removeLine(int row)
{
    // With one line left nothing is removed, whatever the row; with three lines, rows 0 to 2 are
    // accepted.
    if (lineCount() <= 1 || row < 0 || row >= lineCount())
        return;
    ui::LineModel<EditorLine>::removeLine(row);
    // Going from two lines to one must turn off the button of the line that stays, although that
    // line itself did not change.
    removeButtonsChanged();
}

void SalesLineModel::removeButtonsChanged()
{
    // Whether a button is enabled depends on the line count, not on its own row, so the whole
    // column is announced as changed.
    Q_EMIT dataChanged(index(0, removeColumn), index(lineCount() - 1, removeColumn));
}

void SalesLineModel::choose(int row, std::optional<Product> product)
{
    if (row < 0 || row >= lineCount())
        return;
    changeLine(row, [this, &product](EditorLine &l) { sales::choose(l, std::move(product), m_tier); });
}

void SalesLineModel::setTier(std::optional<QString> tierId)
{
    // Stored before the loop because the lambda passes m_tier to reprice, and later quantity edits
    // read it too.
    m_tier = std::move(tierId);
    for (int row = 0; row < lineCount(); ++row)
        changeLine(row, [this](EditorLine &l) { reprice(l, m_tier); });
}

double SalesLineModel::subtotal() const
{
    // Nothing is rounded here; the save check rounds its own total to cents.
    double sum = 0;
    for (const EditorLine &l : lines())
        sum += l.net();
    return sum;
}

double SalesLineModel::taxTotal() const
{
    double sum = 0;
    for (const EditorLine &l : lines())
        sum += l.tax();
    return sum;
}

} // namespace tandivo::sales
