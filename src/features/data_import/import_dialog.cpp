#include "features/data_import/import_dialog.h"

#include "features/data_import/import_file.h"
#include "features/data_import/import_result_view.h"
#include "features/data_import/import_rules.h"
#include "features/data_import/import_summary.h"

#include "shared/empty_state.h"
#include "shared/file_io_native.h"
#include "shared/form_parts.h"
#include "shared/icons.h"
#include "shared/spinner.h"

#include "data/remote/api_client.h"
#include "platform/finished_or_gone.h"

#include "core/async.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::data_import {

namespace {

constexpr int kPickWidth = 520;
const QString kGreyStyle = QStringLiteral("font-size: 12px; color: #757575;");

QPushButton *button(const QString &objectName, const QString &text, Glyph glyph, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setIcon(icons::icon(glyph, 18));
    return b;
}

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

ImportDialog::ImportDialog(ApiClient &api, ImportSetup setup, QWidget *parent)
    : QDialog(parent), m_api(api), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(m_setup.title);
    setWindowModality(Qt::WindowModal);
    auto *c = new QVBoxLayout(this);
    c->setContentsMargins(24, 20, 24, 16);
    c->setSpacing(12);
    c->addWidget(wrappedLabel(QStringLiteral("title"), m_setup.title,
                              QStringLiteral("font-weight: bold; font-size: 18px;"), this));
    m_views = new QStackedWidget(this);
    m_views->setObjectName(QStringLiteral("views"));
    m_views->addWidget(makePickView());
    c->addWidget(m_views);
    refresh();
}

QWidget *ImportDialog::makePickView()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("pickView"));
    view->setFixedWidth(kPickWidth);
    auto *c = new QVBoxLayout(view);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);

    c->addWidget(wrappedLabel(QStringLiteral("stepOne"),
                              tr("1. Download the template and fill it in with your data."), QString(),
                              view));
    QPushButton *download =
        button(QStringLiteral("downloadTemplate"), tr("Download CSV template"), Glyph::fileDownload, view);
    connect(download, &QPushButton::clicked, this, [this] { startDetached(saveTemplate()); });
    c->addWidget(download, 0, Qt::AlignLeft);

    c->addWidget(wrappedLabel(
        QStringLiteral("requiredColumns"),
        tr("Required: ") + columnNames(m_setup.columns, true).join(QStringLiteral(", ")), kGreyStyle, view));
    if (const QStringList optional = columnNames(m_setup.columns, false); !optional.isEmpty())
        c->addWidget(wrappedLabel(QStringLiteral("optionalColumns"),
                                  tr("Optional: ") + optional.join(QStringLiteral(", ")), kGreyStyle, view));

    auto *help = new QFrame(view);
    help->setObjectName(QStringLiteral("helpBox"));
    help->setAttribute(Qt::WA_StyledBackground);
    help->setStyleSheet(QStringLiteral("QFrame#helpBox { background: #E3F2FD; border-radius: 8px; }"));
    auto *helpLayout = new QVBoxLayout(help);
    helpLayout->addWidget(
        wrappedLabel(QStringLiteral("helpText"), m_setup.helpText, QStringLiteral("font-size: 12px;"), help));
    c->addWidget(help);

    auto *divider = new QFrame(view);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    c->addWidget(divider);
    c->addWidget(
        wrappedLabel(QStringLiteral("stepTwo"), tr("2. Choose your filled-in CSV file."), QString(), view));
    m_choose = button(QStringLiteral("chooseFile"), tr("Choose CSV file"), Glyph::fileOpen, view);
    connect(m_choose, &QPushButton::clicked, this, [this] { startDetached(chooseFile()); });
    c->addWidget(m_choose, 0, Qt::AlignLeft);

    m_errorLabel =
        wrappedLabel(QStringLiteral("fileError"), QString(), QStringLiteral("color: #D32F2F;"), view);
    c->addWidget(m_errorLabel);

    m_readyBox = new QFrame(view);
    m_readyBox->setObjectName(QStringLiteral("readyBox"));
    m_readyBox->setAttribute(Qt::WA_StyledBackground);
    m_readyBox->setStyleSheet(QStringLiteral("QFrame#readyBox { background: #E8F5E9; border-radius: 8px; }"));
    auto *ready = new QHBoxLayout(m_readyBox);
    ready->addWidget(icons::label(Glyph::check, 20, QColor(0x2E, 0x7D, 0x32), m_readyBox), 0, Qt::AlignTop);
    m_readyLabel = wrappedLabel(QStringLiteral("readyText"), QString(), QString(), m_readyBox);
    ready->addWidget(m_readyLabel, 1);
    c->addWidget(m_readyBox);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), view);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ImportDialog::reject);
    actions->addWidget(m_cancel);
    m_import = filledButton(QStringLiteral("import"), QString(), view);
    m_import->setMinimumWidth(160);
    m_spinner = addBusySpinner(m_import);
    connect(m_import, &QPushButton::clicked, this, [this] { startDetached(runImport()); });
    actions->addWidget(m_import);
    c->addSpacing(8);
    c->addLayout(actions);
    return view;
}

void ImportDialog::refresh()
{
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_readyBox->setVisible(!m_rows.isEmpty());
    m_readyLabel->setText(importReadyText(m_rows.size(), m_setup.endpoint));

    if (m_busy)
        m_import->setText(tr("Importing…"));
    else if (m_rows.isEmpty())
        m_import->setText(tr("Import"));
    else
        m_import->setText(tr("Import ") + QString::number(m_rows.size()) + tr(" row(s)"));
    m_import->setIcon(m_busy ? QIcon() : icons::icon(Glyph::fileUpload, 18, Qt::white));
    m_spinner->setVisible(m_busy);
    m_import->setEnabled(!m_rows.isEmpty() && !m_busy && !m_reading);
    m_cancel->setEnabled(!m_busy);
    m_choose->setEnabled(!m_busy && !m_reading);
}

void ImportDialog::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void ImportDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void ImportDialog::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<> ImportDialog::saveTemplate()
{
    QPointer<ImportDialog> self(this);
    try {
        co_await saveTextFile(this, m_setup.templateFileName, importTemplate(m_setup.columns));
    } catch (...) {
        if (self)
            showErrorSnackBar(this,
                              tr("Could not save the template: ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> ImportDialog::chooseFile()
{
    if (m_busy || m_reading)
        co_return;
    m_error.reset();
    refresh();
    QPointer<ImportDialog> self(this);
    std::optional<ImportFileCheck> check;
    std::optional<QString> failure;
    try {
        const std::optional<QString> path = co_await chooseTextFile(this);
        if (path && self) {
            // Read and checked on another thread: a large file must not freeze the window.
            m_reading = true;
            refresh();
            check = co_await readImportFile(*path, m_setup.columns);
        }
    } catch (...) {
        failure = tr("Could not read that file: ") + errorText(std::current_exception());
    }
    if (!self)
        co_return;
    m_reading = false;
    if (m_busy) {
        // An import started while the chooser was open keeps its rows.
    } else if (failure) {
        m_error = failure;
    } else if (check && check->error) {
        m_error = check->error; // rows accepted earlier stay
    } else if (check) {
        m_rows = std::move(check->rows);
    }
    refresh();
}

QCoro::Task<> ImportDialog::runImport()
{
    if (m_rows.isEmpty() || m_busy)
        co_return;
    setBusy(true);
    QPointer<ImportDialog> self(this);
    json::bj::object body = importBody(m_setup.extraBody, m_rows);
    std::optional<ImportSummary> summary;
    std::optional<QString> failure;
    try {
        const std::optional<json::bj::value> answer = co_await m_api.post(m_setup.endpoint, std::move(body));
        summary = ImportSummary::fromJson(json::asObject(answer.value_or(nullptr), "the import summary"));
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure) {
        showErrorSnackBar(this, *failure);
        co_return;
    }
    auto *result = new QWidget(this);
    result->setFixedWidth(kPickWidth);
    auto *column = new QVBoxLayout(result);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ImportResultView(*summary, result));
    column->addStretch(1);
    QPushButton *done = filledButton(QStringLiteral("done"), tr("Done"), result);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(done, 0, Qt::AlignRight);
    m_views->addWidget(result);
    m_views->setCurrentWidget(result);
    done->setFocus();
}

QCoro::Task<bool> runImportDialog(QWidget *parent, ApiClient &api, ImportSetup setup)
{
    QPointer<ImportDialog> dialog = new ImportDialog(api, std::move(setup), parent);
    auto ended = platform::finishedOrGone(dialog.data());
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace tandivo::data_import
