#pragma once

// The spreadsheet import dialog, for the modules that bring records in from
// a CSV file. Its page is the dialog itself (a QDialog, not yet open): the
// caller opens it over its own window and awaits it; it is accepted when the
// user leaves the summary with "Done" after an import.
//
//     QWidget *page = routes.routePage(scope, ImportDialogRoute{.parent = this, ...});
//     if (auto *dialog = qobject_cast<QDialog *>(page))
//         imported = co_await ui::showDialog(dialog) == QDialog::Accepted;

#include "services/imports/import_service.h"

#include <QList>
#include <QString>

class QWidget;

namespace tandivo {

struct ImportColumnSpec
{
    QString name; // the template's heading; matched case-insensitively
    bool required = false;
    QString example;
    bool operator==(const ImportColumnSpec &) const = default;
};

struct ImportDialogRoute
{
    static constexpr const char *name = "import dialog";
    QWidget *parent = nullptr; // the window it is modal over
    QString title;
    ImportKind kind = ImportKind::products;
    QList<ImportColumnSpec> columns;
    QString templateFileName;
    QString helpText;
    ImportOptions options; // the module's, sent with the rows
};

} // namespace tandivo
