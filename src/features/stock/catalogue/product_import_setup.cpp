/*
 * Puts together what the import dialog is opened with for products. The route takes its columns
 * and its help text from the same tier names, so the price column quoted in the help is one the
 * template really has. Nothing is kept between calls.
 */
#include "features/stock/catalogue/product_import_setup.h"

#include <QObject>

namespace tandivo::stock {

QList<ImportColumnSpec> productImportColumns(const QStringList &tierNames)
{
    const auto column = [](const char *name, bool required, const char *example) {
        return ImportColumnSpec{QString::fromLatin1(name), required, QString::fromLatin1(example)};
    };
    QList<ImportColumnSpec> columns{column("sku", true, "SKU-001"), column("name", true, "Sample Product"),
                                    column("category", false, "General"), column("costPrice", false, "10"),
                                    column("retailPrice", false, "15")};
    // A tier's two columns stay side by side, between the retail price and the quantity. For the
    // single tier "gold" the list runs sku, name, category, costPrice, retailPrice, price_gold,
    // minqty_gold, quantity, barcode, unit, brand, sellOnline: 12 columns, against 10 without
    // tiers.
    for (const QString &tier : tierNames) {
        columns << ImportColumnSpec{QStringLiteral("price_") + tier, false, QString()}
                << ImportColumnSpec{QStringLiteral("minqty_") + tier, false, QString()};
    }
    columns << column("quantity", false, "0") << column("barcode", false, "") << column("unit", false, "pcs")
            << column("brand", false, "") << column("sellOnline", false, "yes");
    return columns;
}

QString productImportHelp(const QStringList &tierNames)
{
    QString help = QObject::tr("retailPrice is the normal selling price and quantity is your opening stock count. ");
    // first() needs a list with something in it, so the tier passage is left out when there are no
    // tiers.
    if (!tierNames.isEmpty())
        help += QObject::tr("price_<tier> sets that tier's price (e.g. price_") + tierNames.first() +
                QObject::tr("), and minqty_<tier> is the quantity it starts applying at — leave blank to skip a "
                            "tier. ");
    help += QObject::tr("Leave any cell blank to leave that value unchanged.");
    return help;
}

ImportDialogRoute productImportRoute(QWidget *parent, const QStringList &tierNames)
{
    return ImportDialogRoute{.parent = parent,
                             .title = QObject::tr("Bulk upload products"),
                             .kind = ImportKind::products,
                             .columns = productImportColumns(tierNames),
                             .templateFileName = QStringLiteral("products-template.csv"),
                             .helpText = productImportHelp(tierNames)};
}

} // namespace tandivo::stock
