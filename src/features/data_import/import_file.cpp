#include "features/data_import/import_file.h"

#include "shared/file_io_native.h"

#include "core/off_thread.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tandivo::data_import {

QCoro::Task<ImportFileCheck> readImportFile(QString path, QList<ImportColumn> columns)
{
    auto readAndCheck = [path = std::move(path), columns = std::move(columns)]() -> ImportFileCheck {
        if (QFileInfo(path).size() > maxImportFileBytes)
            return {{}, importFileTooLargeText()};
        try {
            return checkImportFile(readTextFile(path, maxImportFileBytes), columns);
        } catch (const FileIoError &e) {
            return {{},
                    QCoreApplication::translate("ImportDialog", "Could not read that file: ") + e.message()};
        }
    };
    ImportFileCheck check = co_await runOffThread(std::move(readAndCheck));
    co_return check;
}

} // namespace tandivo::data_import
