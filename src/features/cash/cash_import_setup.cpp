/*
 * Describes one CSV import to the shared dialog: the columns a cash sheet may carry, the texts
 * around them and the options the caller chose. The route builder calls the column builder itself,
 * so a caller needs only the route. Nothing is kept between calls.
 */
#include "features/cash/cash_import_setup.h"

#include "services/cash/cash_uploads.h"

#include <QObject>

namespace tandivo::cash {

QList<ImportColumnSpec> cashImportColumns()
{
    // Names and examples are read as Latin-1, so a new column must keep to those characters. They
    // do not go through tr either, so the column names stay the same whatever language the title
    // and help text appear in.
    const auto column = [](const char *name, bool required, const char *example) {
        return ImportColumnSpec{QString::fromLatin1(name), required, QString::fromLatin1(example)};
    };
    return {column("date", true, "2026-08-01"),    column("type", true, "OUT"),
            column("amount", true, "250.00"),      column("book", false, "Shop float"),
            column("category", false, "Transport"), column("subcategory", false, "Fuel"),
            column("mode", false, "cash"),         column("party", false, "Total filling station"),
            column("reference", false, "RCT-1042"), column("note", false, "Weekly fuel")};
}

ImportDialogRoute cashImportRoute(QWidget *parent, bool dayFirst, const std::optional<QString> &defaultBookName)
{
    // The fields must stay in the order the struct declares them, because designated initialisers
    // in C++ do not compile in another order.
    return ImportDialogRoute{
        .parent = parent,
        .title = QObject::tr("Import cash entries"),
        .kind = ImportKind::cashEntries,
        .columns = cashImportColumns(),
        .templateFileName = QStringLiteral("cash-entries-template.csv"),
        .helpText = QObject::tr("Only date, type and amount are needed. Books and categories named in the sheet are "
                                "created automatically. Type accepts IN/OUT, credit/debit, income/expense — or leave "
                                "it blank and use a negative amount for money out."),
        .options = importOptions(dayFirst, defaultBookName)};
}

} // namespace tandivo::cash
