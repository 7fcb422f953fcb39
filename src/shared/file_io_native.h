#pragma once

// Text files the user picks or saves through the platform's file chooser
// (platform/file_chooser.h).
//
//     try {
//         std::optional<QString> text = co_await pickTextFile(this);
//         if (!text) co_return;                  // nothing chosen
//     } catch (const FileIoError &e) { ... e.message() ... }

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class QWidget;

namespace tandivo {

// A file that could not be read or written; the text says why, for users.
class FileIoError : public std::runtime_error
{
public:
    explicit FileIoError(const QString &why) : std::runtime_error(why.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The file chooser's filters for spreadsheets saved as CSV.
QStringList csvFileFilters();

// The whole text of a UTF-8 file: a leading byte-order mark is dropped. Throws
// FileIoError when the file cannot be opened, is not valid UTF-8 or holds
// more than `maxBytes` (never more is read). Safe on any thread.
QString readTextFile(const QString &path, std::optional<qint64> maxBytes = std::nullopt);

// Asks for a file (CSV first) and yields its path, or none when nothing was chosen.
QCoro::Task<std::optional<QString>> chooseTextFile(QWidget *context,
                                                   QStringList nameFilters = csvFileFilters());

// Asks for a file (CSV first) and yields its text, read away from the
// interface thread, or none when nothing was chosen. Throws FileIoError as
// readTextFile.
QCoro::Task<std::optional<QString>> pickTextFile(QWidget *context, QStringList nameFilters = csvFileFilters(),
                                                 std::optional<qint64> maxBytes = std::nullopt);

// Asks where to save, offering `suggestedName` (in the documents folder),
// and writes `text` there as UTF-8 (whole or not at all). The path saved
// under, for the message that names it ("Saved as ..."); none when nothing
// was chosen. Throws FileIoError when the file cannot be written.
QCoro::Task<std::optional<QString>> saveTextFile(QWidget *context, QString suggestedName, QString text,
                                                 QStringList nameFilters = csvFileFilters());

} // namespace tandivo
