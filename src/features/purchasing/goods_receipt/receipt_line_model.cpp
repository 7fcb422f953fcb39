/*
 * Holds the editable lines of a receipt and works out what each one costs once carriage is shared
 * over them. An edit changes a ReceiptLine through its column's write function; linesChanged then
 * runs recompute, which refills m_landed and has the dependent cells redrawn. data() words the
 * cells that need more than their own line, such as the landed cost, the stock or the rate.
 * Currency, rate and carriage come in through setReceiptTerms, and at least one line is kept at
 * all times.
 */
#include "features/purchasing/goods_receipt/receipt_line_model.h"

#include "core/format.h"
#include "core/money.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/repricing.h"

#include <QLocale>

#include <cmath>

namespace tandivo::purchasing {

namespace {

using In = ui::CellInput;

const QString kExpiryFormat = QStringLiteral("yyyy-MM-dd");

// Blank text passes, as the expiry is optional. Other text must be a real day in the format:
// "2027-02-30" is refused although its shape is right.
std::optional<QString> expiryCheck(const QString &text)
{
    if (text.trimmed().isEmpty() || QDate::fromString(text.trimmed(), kExpiryFormat).isValid())
        return std::nullopt;
    return ReceiptLineModel::tr("Enter a date such as 2027-03-05");
}

} // namespace

QString shortNumber(double x)
{
    return quantityText(x);
}

// A part that cannot be worked out is left out rather than shown as 0: no product drops the stock,
// no margin drops the percentage, and with neither the text is empty.
QString lineFigures(const ReceiptLine &l, double onHand, double landed, double fxRate)
{
    QStringList parts;
    if (l.product)
        parts << ReceiptLineModel::tr("have %1").arg(shortNumber(onHand));
    if (const std::optional<double> margin = marginPercent(l.sellPrice, landed, fxRate))
        parts << shortNumber(*margin) + u'%';
    return parts.join(QStringLiteral("  ·  "));
}

// What was delivered: the product, how many, at what cost, and the line's own transport.
ReceiptLineModel::Columns ReceiptLineModel::entryColumns(ReceiptLineModel *self)
{
    // The position of a column in these lists must match the Column enum, because data() and the
    // dataChanged calls address columns by it. The constructor joins the three lists in order: 4
    // entry, 4 price and 3 tracking columns make the 11 of the enum.
    return {{.title = tr("Product"),
             .kind = ui::CellKind::product,
             .name = QStringLiteral("linePicker"),
             .text = [](const ReceiptLine &l) { return l.product ? l.product->name : QString(); },
             .stretch = 4,
             .pickerHint = tr("Type a product name or code"),
             .bindPicker =
                 [self](SearchPickerField &picker, int row) {
                     if (self->m_bind)
                         self->m_bind(picker, row);
                 }},
            {.title = tr("Qty"),
             .kind = ui::CellKind::quantity,
             .name = QStringLiteral("lineQty"),
             .number = [](const ReceiptLine &l) { return std::optional<double>(l.qty); },
             .write = [](ReceiptLine &l, const In &in) { l.qty = in.value.value_or(0); },
             .allowNegative = true,
             .stretch = 2},
            {.title = tr("Unit cost"),
             .kind = ui::CellKind::number,
             .name = QStringLiteral("lineCost"),
             .number = [](const ReceiptLine &l) { return l.unitCost; },
             .write =
                 [](ReceiptLine &l, const In &in) {
                     // A cell without a value leaves the cost unset, which is not the same as a
                     // cost of 0.
                     l.unitCost = in.value;
                     // From here on the cost counts as typed, so setReceiptTerms no longer
                     // converts it when the rate changes.
                     l.costFromProduct = false;
                 },
             .stretch = 2},
            {.title = QString(),
             .kind = ui::CellKind::button,
             .name = QStringLiteral("lineTransport"),
             .width = 40,
             .glyph = Glyph::localShipping,
             .toolTip = tr("Transport for this line, when the lorry was paid for the room it took rather "
                           "than what it is worth"),
             .press = [self](int row) {
                 if (self->m_transport)
                     self->m_transport(row);
             }}};
}

// What it sells and is worth: the selling price, the other tiers, the value and the small figures.
ReceiptLineModel::Columns ReceiptLineModel::priceColumns(ReceiptLineModel *self)
{
    // The figures column has no text function of its own; data() supplies its text, since that
    // needs the landed cost and the stock look-up.
    return {
        {.title = tr("Sell price"),
         .kind = ui::CellKind::number,
         .name = QStringLiteral("lineSell"),
         .number = [](const ReceiptLine &l) { return l.sellPrice; },
         .write = [](ReceiptLine &l, const In &in) { l.sellPrice = in.value; },
         .stretch = 2},
        {.title = QString(),
         .kind = ui::CellKind::button,
         .name = QStringLiteral("lineTiers"),
         .enabled = [](const ReceiptLine &l) { return l.product && !l.product->priceListItems.isEmpty(); },
         .width = 40,
         .glyph = Glyph::sell,
         .toolTip = tr("Other selling prices"),
         .press =
             [self](int row) {
                 if (self->m_tiers)
                     self->m_tiers(row);
             }},
        {.title = tr("Value"),
         .kind = ui::CellKind::shown,
         .text = [self](const ReceiptLine &l) { return self->money(l.value()); },
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .width = 130}, // "GHS 999,999.00" whole at any window width
        {.title = tr("On hand, margin, lands"),
         .kind = ui::CellKind::shown,
         .name = QStringLiteral("lineFigures"),
         .stretch = 6}};
}

// Batch and expiry, and the remove button.
ReceiptLineModel::Columns ReceiptLineModel::trackColumns(ReceiptLineModel *self)
{
    // Batch and expiry open up only for a product that tracks expiry. The remove button depends on
    // the number of lines, so adding or removing one line changes it on other rows too; recompute
    // redraws it for that reason.
    return {
        {.title = tr("Batch / lot no"),
         .kind = ui::CellKind::text,
         .name = QStringLiteral("lineBatch"),
         .text = [](const ReceiptLine &l) { return l.batchNo; },
         .write = [](ReceiptLine &l, const In &in) { l.batchNo = in.text; },
         .enabled = [](const ReceiptLine &l) { return l.product && l.product->trackExpiry; },
         .stretch = 2},
        {.title = tr("Expiry"),
         .kind = ui::CellKind::text,
         .name = QStringLiteral("lineExpiry"),
         .text =
             [](const ReceiptLine &l) { return l.expiry ? l.expiry->toString(kExpiryFormat) : QString(); },
         .write =
             [](ReceiptLine &l, const In &in) {
                 const QDate day = QDate::fromString(in.text.trimmed(), kExpiryFormat);
                 // A set expiry is changed, never cleared.
                 if (day.isValid())
                     l.expiry = day;
             },
         .enabled = [](const ReceiptLine &l) { return l.product && l.product->trackExpiry; },
         .check = expiryCheck,
         .stretch = 2},
        {.title = QString(),
         .kind = ui::CellKind::button,
         .name = QStringLiteral("lineRemove"),
         .enabled = [self](const ReceiptLine &) { return self->lineCount() > 1; },
         .width = 40,
         .glyph = Glyph::close,
         .toolTip = tr("Remove line"),
         .press = [self](int row) { self->removeLine(row); }}};
}

ReceiptLineModel::ReceiptLineModel(QObject *parent)
    : ui::LineModel<ReceiptLine>(entryColumns(this) + priceColumns(this) + trackColumns(this), parent)
{
    // Connected before the first line is set, so a change signalled by setLines already reaches
    // recompute.
    connect(this, &ui::LineTableModel::linesChanged, this, &ReceiptLineModel::recompute);
    setLines({ReceiptLine{}});
}

QVariant ReceiptLineModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == figuresColumn && role == Qt::DisplayRole) {
        const ReceiptLine &l = line(index.row());
        // m_landed may have fewer entries than there are rows until recompute has run; such a row
        // falls back on its unit cost, or 0 without one.
        const double landed = index.row() < m_landed.size() ? m_landed.at(index.row()) : l.unitCost.value_or(0);
        QString text = lineFigures(l, l.product && m_onHand ? m_onHand(l.product->id) : 0, landed, m_fxRate);
        // The landed cost is shown only when it differs from the unit cost by more than half a
        // cent. With a cost of 10.00, landing at 10.50 is shown and 10.004 is taken as rounding.
        // Lines with a zero or negative quantity do not show it.
        if (l.qty > 0 && std::fabs(landed - l.unitCost.value_or(0)) > 0.005)
            text += (text.isEmpty() ? QString() : QStringLiteral("  ·  ")) + tr("lands %1").arg(money(landed));
        return text;
    }
    if (index.isValid() && index.column() == tiersColumn && role == Qt::ToolTipRole) {
        const ReceiptLine &l = line(index.row());
        const double landed = index.row() < m_landed.size() ? m_landed.at(index.row()) : l.unitCost.value_or(0);
        // The tip compares with the product's cost price, which is in the business currency, so
        // the landed cost is converted first. A rate of 1 counts as no conversion.
        return tierButtonTip(l, landedInBase(landed, m_fxRate != 1, m_fxRate));
    }
    if (index.isValid() && index.column() == transportColumn && role == Qt::ToolTipRole) {
        const ReceiptLine &l = line(index.row());
        if (l.shippingCost)
            return tr("Transport on this line: %1").arg(money(*l.shippingCost));
    }
    return ui::LineModel<ReceiptLine>::data(index, role);
}

void ReceiptLineModel::setOnHand(std::function<double(const QString &)> onHand)
{
    m_onHand = std::move(onHand);
    // An empty model has no last row to name, hence the test before the indexes are made.
    if (lineCount() > 0)
        Q_EMIT dataChanged(index(0, figuresColumn), index(lineCount() - 1, figuresColumn));
}

void ReceiptLineModel::setReceiptTerms(const QString &currency, double fxRate, double carriage)
{
    if (currency == m_currency && fxRate == m_fxRate && carriage == m_carriage)
        return;
    // A new carriage total alone leaves the unit costs as they are and needs just the recompute at
    // the end.
    const bool converted = currency != m_currency || fxRate != m_fxRate;
    // The new terms are stored before the loop because productCost reads m_fxRate. A product
    // costing 120 goes from 10 at a rate of 12 to 8 at a rate of 15.
    m_currency = currency;
    m_fxRate = fxRate;
    m_carriage = carriage;
    if (converted) {
        // A cost that came with its product is that cost at the new rate; a typed one stays.
        for (int row = 0; row < lineCount(); ++row) {
            const ReceiptLine &l = line(row);
            if (l.costFromProduct && l.product)
                changeLine(
                    row, [this](ReceiptLine &changed) { changed.unitCost = productCost(*changed.product); });
        }
    }
    recompute();
}

// The rate is the business currency for one unit of the receipt's, hence the division: 120 at a
// rate of 12 is 10. A rate of 0 or less cannot be divided by, and the cost price is then returned
// unconverted.
double ReceiptLineModel::productCost(const Product &product) const
{
    // The cost price is in the business currency; the line is in the receipt's.
    return m_fxRate > 0 ? roundCents(product.costPrice / m_fxRate) : product.costPrice;
}

void ReceiptLineModel::setLines(QList<ReceiptLine> lines)
{
    // An empty list becomes one blank line, so clearing the receipt still leaves a row to type in.
    if (lines.isEmpty())
        lines.append(ReceiptLine{});
    ui::LineModel<ReceiptLine>::setLines(std::move(lines));
}

void ReceiptLineModel::addLine()
{
    appendLine(ReceiptLine{});
}

void ReceiptLineModel::removeLine(int row)
{
    if (lineCount() <= 1)
        return;
    ui::LineModel<ReceiptLine>::removeLine(row);
}

void ReceiptLineModel::choose(int row, std::optional<Product> product)
{
    if (row < 0 || row >= lineCount())
        return;
    // Starts from a copy of the present line, which is how the fields not set here survive the
    // change of product. The product is moved in last, as the lines before still read it.
    replaceLine(row, [&] {
        ReceiptLine l = line(row);
        if (product) {
            l.unitCost = productCost(*product);
            l.sellPrice = product->basePrice;
        } else {
            l.unitCost.reset();
            l.sellPrice.reset();
        }
        // Marks the cost as the product's own, so that a later change of rate converts it again.
        l.costFromProduct = product.has_value();
        l.product = std::move(product);
        return l;
    }());
}

void ReceiptLineModel::setTransport(int row, std::optional<double> amount)
{
    // A row that is not there is ignored. No amount takes the line's own transport away.
    if (row >= 0 && row < lineCount())
        changeLine(row, [&amount](ReceiptLine &l) { l.shippingCost = amount; });
}

void ReceiptLineModel::setTierPrices(int row, QList<std::pair<QString, double>> prices)
{
    if (row >= 0 && row < lineCount())
        changeLine(row, [&prices](ReceiptLine &l) { l.tierPrices = std::move(prices); });
}

// Tier prices already set on the line win over the cost warning. The warning needs a unit cost and
// a product cost price above 0, and a gap of more than half a cent: 10.00 against 10.50 gives it.
QString tierButtonTip(const ReceiptLine &l, double landed)
{
    if (!l.tierPrices.isEmpty())
        return ReceiptLineModel::tr("Other prices set on this receipt");
    if (l.product && l.unitCost && l.product->costPrice > 0 && std::fabs(landed - l.product->costPrice) > 0.005)
        return ReceiptLineModel::tr("The cost moved - the other prices are now wrong");
    return ReceiptLineModel::tr("Other selling prices");
}

QString ReceiptLineModel::money(double x) const
{
    return format::money(m_currency, x);
}

void ReceiptLineModel::recompute()
{
    // The carriage is allocated over all lines in one call, so the whole list is worked out anew
    // on every change. The results are read back by row number, which is why the entries go in row
    // order.
    QList<CarriageLine> in;
    in.reserve(lineCount());
    for (const ReceiptLine &l : lines())
        in.append(CarriageLine{l.qty, l.unitCost, l.shippingCost});
    m_landed = allocateCarriage(in, m_carriage).landed;
    if (lineCount() > 0) {
        // The remove buttons, values and figures of every row may change with one line.
        Q_EMIT dataChanged(index(0, valueColumn), index(lineCount() - 1, removeColumn));
    }
}

} // namespace tandivo::purchasing
