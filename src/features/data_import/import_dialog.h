#pragma once

// The one dialog through which a spreadsheet saved as CSV is uploaded: it
// offers the template, reads the chosen file, checks the required columns,
// posts all rows in one request and shows the service's summary. Everything
// specific to products or cash entries comes from the ImportSetup and the reply.
//
//     if (co_await runImportDialog(this, ImportService(scope.api(), scope.syncEngine()), setup) && self)
//         reload();

#include "features/data_import/import_column.h"

#include "shared/csv/csv_record.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tandivo {
namespace ui {
class BusyButton;
class Notice;
} // namespace ui
} // namespace tandivo

namespace tandivo::data_import {

class ImportDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // Window-modal over `parent`'s window; open it with open().
    ImportDialog(ImportService imports, ImportSetup setup, QWidget *parent);

    // Closed only by "Done" (accepted) and "Cancel", Escape or the window's
    // close button (rejected); never while an import runs.

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makePickView();
    QCoro::Task<> saveTemplate();
    QCoro::Task<> chooseFile();
    QCoro::Task<> runImport();
    void setImporting(bool importing);
    void refresh();

    ImportService m_imports;
    ImportSetup m_setup;
    QList<CsvRecord> m_rows;
    // Made at the first press of "Import" for these rows and kept for its
    // retries: the service files one upload once.
    ActionKey m_importKey;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_reading = false; // a chosen file is being read and checked

    QStackedWidget *m_views;
    QLabel *m_errorLabel;
    ui::Notice *m_readyBox;
    QPushButton *m_choose;
    QPushButton *m_cancel;
    ui::BusyButton *m_import;
    QPushButton *m_done;
};

// Opens the dialog and waits: true when the user closed it with "Done" after
// an import, false otherwise (also after an import that was then cancelled).
QCoro::Task<bool> runImportDialog(QWidget *parent, ImportService imports, ImportSetup setup);

} // namespace tandivo::data_import
