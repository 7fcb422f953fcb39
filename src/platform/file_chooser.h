#pragma once

// The platform's file choosers: a file to open and a place to save one. Both
// are asynchronous and yield none when the user chose nothing.
//
//     std::optional<QString> path = co_await FileChooser::current().chooseOpenFile(
//         this, tr("Choose a CSV file"), {tr("CSV files (*.csv)")});
//
// Code that has no scope reaches the chooser through current(); tests set a
// ScriptedFileChooser there so that a screen's "Choose file" runs unattended.

#include "platform/swappable.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

class QWidget;

namespace tandivo::platform {

class FileChooser : public Swappable<FileChooser>
{
public:
    virtual ~FileChooser() = default;

    // An existing file the user picked, or none. `nameFilters` as for
    // QFileDialog ("CSV files (*.csv)"); the first is preselected.
    virtual QCoro::Task<std::optional<QString>> chooseOpenFile(QWidget *parent, QString caption,
                                                               QStringList nameFilters) = 0;
    // The path the user chose to save under, offered `suggestedName` first
    // (in the user's documents folder when it names no folder), or none.
    virtual QCoro::Task<std::optional<QString>>
    chooseSavePath(QWidget *parent, QString caption, QString suggestedName, QStringList nameFilters) = 0;
};

// The system's chooser (QFileDialog) unless one was set.
template <> FileChooser &Swappable<FileChooser>::system();

// Makes a chooser the current one while it lives (tests).
using CurrentFileChooser = ScopedCurrent<FileChooser>;

// QFileDialog, window-modal over `parent`, opened with open() (never exec()).
class DialogFileChooser final : public FileChooser
{
public:
    QCoro::Task<std::optional<QString>> chooseOpenFile(QWidget *parent, QString caption,
                                                       QStringList nameFilters) override;
    QCoro::Task<std::optional<QString>>
    chooseSavePath(QWidget *parent, QString caption, QString suggestedName, QStringList nameFilters) override;
};

// Answers from queues filled beforehand and records every question; an empty
// queue answers none, as a user who cancels.
class ScriptedFileChooser final : public FileChooser
{
public:
    struct Question
    {
        enum class Kind { Open, Save };
        Kind kind;
        QString caption;
        QString suggestedName; // "" for Open
        QStringList nameFilters;
    };

    void answerOpen(std::optional<QString> path) { m_openAnswers.push_back(std::move(path)); }
    void answerSave(std::optional<QString> path) { m_saveAnswers.push_back(std::move(path)); }
    const QList<Question> &questions() const { return m_questions; }

    QCoro::Task<std::optional<QString>> chooseOpenFile(QWidget *parent, QString caption,
                                                       QStringList nameFilters) override;
    QCoro::Task<std::optional<QString>>
    chooseSavePath(QWidget *parent, QString caption, QString suggestedName, QStringList nameFilters) override;

private:
    static std::optional<QString> next(std::deque<std::optional<QString>> &answers);

    std::deque<std::optional<QString>> m_openAnswers;
    std::deque<std::optional<QString>> m_saveAnswers;
    QList<Question> m_questions;
};

} // namespace tandivo::platform
