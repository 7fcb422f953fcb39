/*
 * Runs a CSV import in one dialog, from template to result. chooseFile() fills m_rows from a
 * checked file, runImport() uploads them, and a successful upload swaps the pick view for a result
 * page with "Done". The methods share m_rows, m_error, m_busy and m_reading, and refresh() derives
 * the widgets from these, so it has to follow a change to them. The work runs in coroutines that
 * can outlast the dialog, which is why they hold a QPointer where they touch members after a wait.
 */
#include "features/data_import/import_dialog.h"

#include "features/data_import/import_file.h"
#include "features/data_import/import_result_view.h"
#include "features/data_import/import_rules.h"
#include "features/data_import/import_summary.h"

#include "shared/file_io_native.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"

#include "core/async.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::data_import {

namespace {

// Used for both the pick view and the result page, so the content keeps its width when one
// replaces the other.
constexpr int kPickWidth = 520;

QStringList columnNames(const QList<ImportColumn> &columns, bool required)
{
    QStringList names;
    for (const ImportColumn &c : columns) {
        if (c.required == required)
            names.append(c.name);
    }
    return names;
}

} // namespace

// The base class is initialised before the members, so the title is read from setup before setup
// is moved into m_setup. makePickView() in turn needs m_setup filled, as it reads the columns and
// the help text.
ImportDialog::ImportDialog(ImportService imports, ImportSetup setup, QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("importDialog"),
                           .title = setup.title,
                           .width = ui::DialogWidth::content,
                           .titleName = QStringLiteral("title")}),
      m_imports(std::move(imports)), m_setup(std::move(setup))
{
    setWindowModality(Qt::WindowModal);
    // Grows with what is shown (the ready line, a file's error, the result).
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_views = new QStackedWidget(this);
    m_views->setObjectName(QStringLiteral("views"));
    m_views->addWidget(makePickView());
    body()->addWidget(m_views);

    m_cancel = addDismissButton(QStringLiteral("cancel"), tr("Cancel"));
    m_import = addConfirmButton(QStringLiteral("import"), tr("Import"));
    m_import->setBusyLabel(tr("Importing…"));
    m_import->setMinimumWidth(160);
    setConfirmHandler([this] { startDetached(runImport()); });
    // After an import: its summary, and "Done" alone.
    m_done = addButton(ui::ButtonRole::filled, QStringLiteral("done"), tr("Done"));
    m_done->hide();
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    // Touches the widgets made by makePickView() as well as the Cancel and Import buttons, so it
    // cannot run before all of them exist.
    refresh();
    // The key is read when the lambda is called, not now, so a key replaced by chooseFile() is the
    // one seen.
    ui::tellKeptOnClose(this, [this] { return QList<ActionKey>{m_importKey}; });
}

QWidget *ImportDialog::makePickView()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("pickView"));
    view->setFixedWidth(kPickWidth);
    auto *c = new QVBoxLayout(view);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);

    c->addWidget(ui::wrappedLabel(tr("1. Download the template and fill it in with your data."),
                                  ui::TextRole::body, view, QStringLiteral("stepOne")));
    QPushButton *download = ui::button(ui::ButtonRole::outlined, QStringLiteral("downloadTemplate"),
                                       tr("Download CSV template"), view, Glyph::fileDownload);
    connect(download, &QPushButton::clicked, this, [this] { startDetached(saveTemplate()); });
    c->addWidget(download, 0, Qt::AlignLeft);

    c->addWidget(ui::wrappedLabel(tr("Required: %1").arg(columnNames(m_setup.columns, true).join(u", ")),
                                  ui::TextRole::helper, view, QStringLiteral("requiredColumns")));
    if (const QStringList optional = columnNames(m_setup.columns, false); !optional.isEmpty())
        c->addWidget(ui::wrappedLabel(tr("Optional: %1").arg(optional.join(u", ")), ui::TextRole::helper,
                                      view, QStringLiteral("optionalColumns")));

    auto *help = new ui::Notice(ui::Tone::info, QStringLiteral("helpBox"), view);
    help->textLabel()->setObjectName(QStringLiteral("helpText"));
    ui::setTextRole(help->textLabel(), ui::TextRole::caption);
    help->setText(m_setup.helpText);
    c->addWidget(help);

    auto *divider = new QFrame(view);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    c->addWidget(divider);
    c->addWidget(ui::wrappedLabel(tr("2. Choose your filled-in CSV file."), ui::TextRole::body, view,
                                  QStringLiteral("stepTwo")));
    m_choose = ui::button(ui::ButtonRole::outlined, QStringLiteral("chooseFile"), tr("Choose CSV file"), view,
                          Glyph::fileOpen);
    connect(m_choose, &QPushButton::clicked, this, [this] { startDetached(chooseFile()); });
    c->addWidget(m_choose, 0, Qt::AlignLeft);

    m_errorLabel = ui::wrappedLabel(QString(), ui::TextRole::error, view, QStringLiteral("fileError"));
    c->addWidget(m_errorLabel);

    m_readyBox = new ui::Notice(ui::Tone::success, QStringLiteral("readyBox"), view);
    m_readyBox->setGlyph(Glyph::check);
    m_readyBox->textLabel()->setObjectName(QStringLiteral("readyText"));
    c->addWidget(m_readyBox);

    return view;
}

// With 12 accepted rows the button reads "Import 12 row(s)". While another file is being read it
// keeps that label but is disabled; during an upload Cancel and the file button are disabled too.
void ImportDialog::refresh()
{
    ui::showText(m_errorLabel, m_error);
    m_readyBox->setVisible(!m_rows.isEmpty());
    m_readyBox->setText(importReadyText(m_rows.size(), m_setup.kind));

    m_import->setLabel(m_rows.isEmpty() ? tr("Import") : tr("Import %1 row(s)").arg(m_rows.size()));
    m_import->setBusy(m_busy);
    m_import->setIcon(m_busy ? QIcon()
                             : icons::icon(Glyph::fileUpload, 18, ui::contentColor(ui::ButtonRole::filled)));
    m_import->setEnabled(!m_rows.isEmpty() && !m_busy && !m_reading);
    m_cancel->setEnabled(!m_busy);
    m_choose->setEnabled(!m_busy && !m_reading);
}

// m_busy drives this class's own checks and setBusy() tells the dialog frame. Both change here
// together, before refresh() reads m_busy.
void ImportDialog::setImporting(bool importing)
{
    m_busy = importing;
    setBusy(importing);
    refresh();
}

void ImportDialog::closeEvent(QCloseEvent *event)
{
    // Disabling Cancel does not stop the window's own close button, so a close during an upload is
    // refused here.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<> ImportDialog::saveTemplate()
{
    QCoro::Task<std::optional<QString>> saving =
        saveTextFile(this, m_setup.templateFileName, importTemplate(m_setup.columns));
    ui::OnFailure onFailure = ui::OnFailure::snackBar(tr("Could not save the template: "));
    // The outer optional is empty when the saving failed, the inner one when no file was saved;
    // the message needs both.
    const std::optional<std::optional<QString>> saved =
        co_await ui::guarded(this, std::move(saving), std::move(onFailure));
    if (saved && *saved)
        SnackBar::show(this, tr("Saved the template as %1.").arg(**saved));
}

QCoro::Task<> ImportDialog::chooseFile()
{
    if (m_busy || m_reading)
        co_return;
    // The old error goes as soon as a new choice begins, even if no file is then picked. Rows
    // accepted earlier stay.
    m_error.reset();
    refresh();
    QPointer<ImportDialog> self(this);
    // Serves both waits below. If choosing fails, m_reading is still false and clearing it changes
    // nothing; if reading fails, this is what unlocks the buttons again.
    const auto readFailed = [self](const ui::Failure &f) {
        if (!self)
            return;
        self->m_reading = false;
        // An import started while the chooser was open keeps its rows.
        if (!self->m_busy)
            self->m_error = ui::prefixed(f, tr("Could not read that file: "));
        self->refresh();
    };
    QCoro::Task<std::optional<QString>> choosing = chooseTextFile(this);
    auto onChooseFailure = ui::OnFailure::handle(readFailed);
    const std::optional<std::optional<QString>> path =
        co_await ui::guarded(this, std::move(choosing), std::move(onChooseFailure));
    if (!path || !*path)
        co_return;
    // Read and checked on another thread: a large file must not freeze the window.
    m_reading = true;
    // From here until m_reading is cleared, neither a second file nor an import can be started
    // from the buttons.
    refresh();
    QCoro::Task<ImportFileCheck> reading = readImportFile(**path, m_setup.columns);
    auto onReadFailure = ui::OnFailure::handle(readFailed);
    std::optional<ImportFileCheck> check =
        co_await ui::guarded(this, std::move(reading), std::move(onReadFailure));
    // Nothing is left to do here: on a failure readFailed has already cleared m_reading and
    // refreshed the dialog.
    if (!check)
        co_return;
    m_reading = false;
    if (m_busy) {
        // An import started while the file was read keeps its rows.
    } else if (check->error) {
        m_error = check->error; // rows accepted earlier stay
    } else {
        // Rows and key change together. A file with an error replaces neither, so a retry of the
        // earlier rows still goes out under their own key.
        m_rows = std::move(check->rows);
        m_importKey = ActionKey(); // another file is another upload
    }
    refresh();
}

QCoro::Task<> ImportDialog::runImport()
{
    if (m_rows.isEmpty() || m_busy)
        co_return;
    setImporting(true);
    QPointer<ImportDialog> self(this);
    // The draft is made from m_rows without moving them out, so after a failed upload "Import" can
    // be pressed again with the same rows and the same key.
    ImportDraft draft{.kind = m_setup.kind, .options = m_setup.options, .rows = importRows(m_rows)};
    QCoro::Task<ImportReport> upload = m_imports.upload(std::move(draft), m_importKey);
    const std::optional<ImportReport> report = co_await ui::guarded(this, std::move(upload));
    if (!self)
        co_return;
    // Comes before the report is looked at, so that a failed upload also unlocks the dialog for a
    // retry or a close.
    setImporting(false);
    if (!report)
        co_return; // reported in the snack bar
    // The pick view stays in the stack behind this page. With Cancel and Import hidden, "Done" is
    // the one button left.
    auto *result = new QWidget(this);
    result->setFixedWidth(kPickWidth);
    auto *column = new QVBoxLayout(result);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ImportResultView(*report, result));
    column->addStretch(1);
    m_views->addWidget(result);
    m_views->setCurrentWidget(result);
    m_cancel->hide();
    m_import->hide();
    m_done->show();
    // Import was the confirm button and is now hidden; this makes Enter press "Done".
    setDefaultButton(m_done);
    m_done->setFocus();
}

QCoro::Task<bool> runImportDialog(QWidget *parent, ImportService imports, ImportSetup setup)
{
    QCoro::Task<std::optional<int>> shown =
        ui::showDialog(new ImportDialog(std::move(imports), std::move(setup), parent));
    // An empty optional never equals Accepted, so a dialog that ends without an answer counts as
    // false.
    const std::optional<int> result = co_await std::move(shown);
    co_return result == QDialog::Accepted;
}

} // namespace tandivo::data_import
