/*
 * Obtains a path to open or to save under, either from a QFileDialog or from answers queued
 * beforehand. The dialog methods configure a new dialog and hand it to runDialog, which opens it,
 * suspends until it ends and schedules its deletion. The scripted methods ignore the parent
 * widget: they record the question, then take the next answer from the queue of their own kind.
 */
#include "platform/file_chooser.h"

#include "platform/finished_or_gone.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace tandivo::platform {

namespace {

// Opens the dialog and yields its one selected file, or none.
QCoro::Task<std::optional<QString>> runDialog(QFileDialog *dialog)
{
    // The parent can destroy the dialog during the wait, so after it only the guard tells whether
    // the pointer may still be used.
    QPointer<QFileDialog> guard(dialog);
    auto ended = finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    std::optional<QString> path;
    if (guard) {
        const QStringList files = dialog->selectedFiles();
        // The result is tested as well as the selection, because a cancelled save dialog can still
        // report the preselected name.
        if (result == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty())
            path = files.first();
        // Deletion is deferred because this coroutine may have been resumed from inside the
        // dialog's own signal.
        guard->deleteLater();
    }
    co_return path;
}

} // namespace

template <> FileChooser &Swappable<FileChooser>::system()
{
    static DialogFileChooser chooser;
    return chooser;
}

QCoro::Task<std::optional<QString>> DialogFileChooser::chooseOpenFile(QWidget *parent, QString caption,
                                                                      QStringList nameFilters)
{
    auto *dialog = new QFileDialog(parent, caption);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> DialogFileChooser::chooseSavePath(QWidget *parent, QString caption,
                                                                      QString suggestedName,
                                                                      QStringList nameFilters)
{
    auto *dialog = new QFileDialog(parent, caption);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFilters);
    // Suggesting "sales.csv" gives the suffix "csv", so a typed "june" comes back as "june.csv".
    dialog->setDefaultSuffix(QFileInfo(suggestedName).suffix());
    // It starts in the user's documents folder (made when missing: a dialog
    // given a folder that is not there opens in the program's working one).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also succeeds for an existing folder, so home is used only when no documents location
    // is known or it cannot be created.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    dialog->setDirectory(folder);
    dialog->selectFile(QFileInfo(suggestedName).isRelative() ? QDir(folder).filePath(suggestedName)
                                                             : suggestedName);
    co_return co_await runDialog(dialog);
}

std::optional<QString> ScriptedFileChooser::next(std::deque<std::optional<QString>> &answers)
{
    // A queued none is removed and answers one question; an empty queue stays as it is.
    if (answers.empty() || !answers.front()) {
        if (!answers.empty())
            answers.pop_front();
        return std::nullopt;
    }
    // The path taken out as text: moving the optional itself made g++ 12 at
    // -O3 warn of an uninitialised QString.
    QString path = std::move(*answers.front());
    answers.pop_front();
    return path;
}

QCoro::Task<std::optional<QString>> ScriptedFileChooser::chooseOpenFile(QWidget *, QString caption,
                                                                        QStringList nameFilters)
{
    m_questions.push_back({Question::Kind::Open, caption, QString(), nameFilters});
    co_return next(m_openAnswers);
}

QCoro::Task<std::optional<QString>> ScriptedFileChooser::chooseSavePath(QWidget *, QString caption,
                                                                        QString suggestedName,
                                                                        QStringList nameFilters)
{
    m_questions.push_back({Question::Kind::Save, caption, suggestedName, nameFilters});
    co_return next(m_saveAnswers);
}

} // namespace tandivo::platform
