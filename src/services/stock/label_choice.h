#pragma once

// What the barcode labels dialog holds: a row per product with its barcode
// (the first of its barcodes; the SKU never counts as one), whether it is
// ticked and how many copies, and the label size with its turn. The
// derived values are worked out anew when read.
//
//     LabelChoice choice(catalogue.products());
//     choice.settings.sizeIndex = 1;                  // "50 × 30 mm"
//     const documents::LabelPage page = choice.page(u"GHS"_s);

#include "data/models/product.h"
#include "services/documents/label_page.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::stock {

struct LabelSize
{
    QString label;
    double widthMm;
    double heightMm;
};

// The eight sizes in the order offered; the last, "Custom…", takes its size from two fields.
const QList<LabelSize> &labelSizes();

struct LabelRow
{
    QString productId;
    QString name;
    QString sku;
    // Name and SKU lower-cased, one a line, for the search.
    QString searchText;
    double price = 0;
    std::optional<QString> barcode;
    bool selected = false;
    int copies = 1;
};

LabelRow labelRowOf(const Product &product);

struct LabelSettings
{
    int sizeIndex = 0;
    QString customWidth = QStringLiteral("40");
    QString customHeight = QStringLiteral("30");
    bool rotate = false;
    bool withName = true;
    bool withPrice = true;

    bool isCustom() const;
    double labelWidth() const;
    double labelHeight() const;
    double pageWidth() const { return rotate ? labelHeight() : labelWidth(); }
    double pageHeight() const { return rotate ? labelWidth() : labelHeight(); }
    // Both sides from 10 to 200 mm.
    bool sizeValid() const;
    // "40 × 30": whole millimetres.
    QString pageText() const;
};

struct LabelChoice
{
    QList<LabelRow> rows;
    LabelSettings settings;

    int missingCount() const;
    // Ticked rows that have a barcode, in row order.
    QList<int> chosen() const;
    int labelCount() const;
    // Rows shown for the filter and the search (name or SKU, case ignored).
    QList<int> visible(bool noBarcodeOnly, const QString &search) const;
    // Ids of every product without a barcode, in row order.
    QStringList missingIds() const;
    // Gives the rows their new barcodes, ticks them; unknown ids are skipped.
    // The (id, barcode) pairs given to a row.
    QList<std::pair<QString, QString>> applyGenerated(const QList<std::pair<QString, QString>> &items);
    documents::LabelPage page(const QString &currency) const;
};

// What the user is told of labels left off a print run because their code
// cannot be drawn: the products by name with their codes (the first few),
// and whether anything printed at all. Plain text.
QString leftOutText(const documents::LabelPage &page, const QList<qsizetype> &leftOut);

} // namespace tandivo::stock
