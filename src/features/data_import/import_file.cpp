#include "features/data_import/import_file.h"

#include "shared/file_io_native.h"

#include "core/off_thread.h"

#include <QCoro/QCoroTimer>

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>

namespace tandivo::data_import {

QCoro::Task<ImportFileCheck> readImportFile(QString path, QList<ImportColumn> columns)
{
    auto readAndCheck = [path = std::move(path), columns = std::move(columns)]() -> ImportFileCheck {
        if (QFileInfo(path).size() > maxImportFileBytes)
            return {{}, importFileTooLargeText()};
        try {
            return checkImportFile(readTextFile(path, maxImportFileBytes), columns);
        } catch (const FileIoError &e) {
            return {
                {},
                QCoreApplication::translate("ImportDialog", "Could not read that file: %1").arg(e.message())};
        }
    };
    // Resume from the event loop even when a small file is read at once, so
    // the dialog's busy state always shows for a turn.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    ImportFileCheck check = co_await runOffThread(std::move(readAndCheck));
    co_return check;
}

} // namespace tandivo::data_import
