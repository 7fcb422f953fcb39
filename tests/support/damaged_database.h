#pragma once

// Real SQLite files with pages overwritten, as a failing disk or an
// interrupted copy leaves them.
//
//     writeCatalogueFile(path, 3000);          // the application's schema, 3000 products
//     overwriteMiddlePages(path, 20);          // 20 pages of the products' rows become noise

#include "data/local/app_database.h"
#include "data/local/reference_store.h"

#include "task_wait.h"

#include <QFile>
#include <QString>

namespace tandivo::test {

// A database file with the application's schema and `products` cached
// products of about 300 bytes each, so that they fill many pages.
inline void writeCatalogueFile(const QString &path, int products)
{
    db::AppDatabase database(db::openConnectionAt(path));
    db::ReferenceData data;
    for (int i = 0; i < products; ++i) {
        const QString id = QStringLiteral("p%1").arg(i, 6, 10, QLatin1Char('0'));
        data.products.append(db::CachedProductsCompanion::insert(
            id, QStringLiteral(R"({"id":"%1","sku":"SKU-%1","name":"Product %1","note":"%2"})")
                    .arg(id, QString(220, QLatin1Char('x')))));
    }
    wait(db::ReferenceStore(database).replaceAll(data));
}

// Overwrites `count` pages in the middle of the file with noise that no page
// kind starts with. With `announce`, SQLite's change counter in the header is
// moved on too, as another writer would, so that a connection already open
// reads the pages again instead of using its cache.
inline bool overwriteMiddlePages(const QString &path, int count, bool announce = false)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    const int raw = (quint8(header[16]) << 8) | quint8(header[17]);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    const qint64 pages = file.size() / pageSize;
    if (pages < 3 * count)
        return false;
    file.seek((pages * 2 / 5) * pageSize);
    file.write(QByteArray(pageSize * count, char(0x5A)));
    if (announce) {
        QByteArray counter = header.mid(24, 4);
        counter[3] = char(quint8(counter[3]) + 1);
        file.seek(24);
        file.write(counter);
    }
    return file.flush();
}

} // namespace tandivo::test
