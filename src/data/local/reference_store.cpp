/*
 * Fills and reads three tables of ids and JSON texts. New contents come whole through
 * replaceAll(), or in batches: startStaging() gives a number, stage() adds rows under it as often
 * as needed, and commitStaging() or dropStaging() ends it. A commit compares the staged rows with
 * each table, then updates the differing texts in place or writes the table anew, and reports
 * which; the add() methods merge several such reports. Rowid order ties this together: the
 * comparison pairs rows by it, and eachRow() and rowsWithIds() deliver rows in it.
 */
#include "data/local/reference_store.h"

#include "data/local/sql_exec.h"
#include "data/local/table_rows.h"

#include <algorithm>
#include <atomic>

namespace tandivo::db {

namespace {

// Deletes every row, then inserts the given ones; one prepared insert serves
// every run of rows that write the same columns.
void replaceRows(QSqlDatabase &db, const TableInfo &table, const QList<QList<Cell>> &rows)
{
    // Once the table is empty, the inserted rows take rowids 1, 2, 3 in list order, the layout
    // stagedAgainst() looks for at a later commit.
    execSql(db, QStringLiteral("DELETE FROM ") + quotedName(table.name) + QLatin1Char(';'));
    QStringList preparedFor;
    QSqlQuery insert(db);
    for (const QList<Cell> &cells : rows) {
        const PresentCells present = presentCells(table, cells);
        // Only a change of columns from one row to the next costs a new prepare: rows with column
        // sets A, A, B, A prepare three times.
        if (present.columns != preparedFor) {
            insert = prepareSql(db, insertSql(table, present.columns, false));
            preparedFor = present.columns;
        }
        execBound(insert, present.values);
    }
}

const TableInfo &referenceInfo(ReferenceTable t)
{
    // There is no default label, so compilers that warn about unhandled enumerators point here
    // when one is added. Stock leaves the switch so that the function ends in a return.
    switch (t) {
    case ReferenceTable::Products:
        return CachedProducts::info();
    case ReferenceTable::Customers:
        return CachedCustomers::info();
    case ReferenceTable::Stock:
        break;
    }
    return CachedStock::info();
}

// Must list the tables in the order of the enum's values: stage() prepares its inserts in this
// order and StagedRows::add() picks one by the enum's number.
constexpr ReferenceTable referenceTables[] = {ReferenceTable::Products, ReferenceTable::Customers,
                                              ReferenceTable::Stock};

// The staging number is part of the name, so several stagings can exist side by side on one
// connection. The temp schema keeps them out of the database file proper.
QString stagedName(int staging, ReferenceTable t)
{
    return QStringLiteral("temp.\"staged_%1_%2\"").arg(referenceInfo(t).name).arg(staging);
}

// Shared by every store in the process and atomic, so no two stagings get the same number; the
// first is 1.
std::atomic<int> lastStaging{0};

// Beyond this many changed rows a table is written anew, and read anew.
constexpr int mostChangedInPlace = 500;

// The rows of `table` whose text differs from the staged row at the same
// place, when the staged rows are the table's ids in its order; none with
// `replaced` set otherwise (or when more than mostChangedInPlace differ).
// Rows of a table that was only written anew sit at rowids 1..n, as the
// staged ones do, so that rows at the same place share their rowid.
TableChanges stagedAgainst(QSqlDatabase &db, const QString &table, const QString &staged)
{
    TableChanges out;
    // The IFNULL values make an empty table count as dense (minimum 1, maximum 0, count 0), so
    // empty against empty comes out as unchanged.
    QSqlQuery shape = prepareSql(
        db, QStringLiteral("SELECT COUNT(*), IFNULL(MIN(rowid), 1), IFNULL(MAX(rowid), 0) FROM ") + table);
    execBound(shape, {});
    nextRow(shape);
    const qint64 count = shape.value(0).toLongLong();
    // Rowids are unique, so a minimum of 1 and a maximum equal to the count mean 1..n without
    // gaps. Rowids 1, 2, 4 fail: the count is 3 but the maximum is 4.
    const bool dense = shape.value(1).toLongLong() == 1 && shape.value(2).toLongLong() == count;
    // With equal counts and no gaps, the join below pairs each row with exactly one staged row;
    // otherwise an added or missing row could go unseen.
    if (!dense || scalarOf(db, QStringLiteral("SELECT COUNT(*) FROM ") + staged).toLongLong() != count) {
        out.replaced = true;
        return out;
    }
    // IS NOT also treats NULL against a text as a difference. The third column tells a changed
    // text (ids equal) from a row that moved. The limit is one above the allowed number, so a
    // single extra row shows that there are too many.
    QSqlQuery differing = prepareSql(db, QStringLiteral("SELECT s.id, s.json, t.id = s.id FROM %1 s JOIN %2 t "
                                                        "ON t.rowid = s.rowid WHERE t.id IS NOT s.id OR "
                                                        "t.json IS NOT s.json ORDER BY s.rowid LIMIT %3")
                                             .arg(staged, table)
                                             .arg(mostChangedInPlace + 1));
    execBound(differing, {});
    while (nextRow(differing)) {
        // Checked before the row is kept: 500 changed texts are still updated in place, the 501st
        // makes it a replacement. rows is emptied because it means nothing once replaced is set.
        if (!differing.value(2).toBool() || out.rows.size() == mostChangedInPlace) {
            out.rows.clear();
            out.replaced = true;
            return out;
        }
        out.rows.push_back({differing.value(0).toString(), differing.value(1).toString()});
    }
    return out;
}

} // namespace

// Gives a reference into this object, through which commitStaging() fills in the result of each
// table.
TableChanges &StagedChanges::of(ReferenceTable table)
{
    switch (table) {
    case ReferenceTable::Products:
        return products;
    case ReferenceTable::Customers:
        return customers;
    case ReferenceTable::Stock:
        break;
    }
    return stock;
}

void TableChanges::add(const TableChanges &later)
{
    // Once set, replaced stays set: the table has to be read again whole, so single rows no longer
    // matter.
    replaced = replaced || later.replaced;
    if (replaced) {
        rows.clear();
        return;
    }
    // An id already listed keeps its place and takes the later text, so each id appears once. The
    // linear search stays cheap because both lists are kept to a few hundred rows.
    for (const auto &row : later.rows) {
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.first == row.first; });
        if (same != rows.end())
            same->second = row.second;
        else
            rows.push_back(row);
    }
    // Many pulls' worth are read again whole, as one pull's would be.
    if (rows.size() > mostChangedInPlace) {
        // With 300 rows held and 270 added, 70 of them shared, the result is 500 rows and stays a
        // list; one more new id turns it into a replacement.
        rows.clear();
        replaced = true;
    }
}

void StagedChanges::add(const StagedChanges &later)
{
    products.add(later.products);
    customers.add(later.customers);
    stock.add(later.stock);
}

void StagedRows::add(ReferenceTable table, std::string_view id, std::string_view json)
{
    // Indexed by the enum's number, which works because stage() fills m_inserts in that order.
    QSqlQuery &insert = m_inserts[size_t(table)];
    // The lengths are passed because a string_view need not end in a null character. The QString
    // is a copy, so the caller's buffer may be reused after the call.
    insert.bindValue(0, QString::fromUtf8(id.data(), qsizetype(id.size())));
    insert.bindValue(1, QString::fromUtf8(json.data(), qsizetype(json.size())));
    // Both values are bound above, so the list is empty.
    execBound(insert, {});
}

QCoro::Task<int> ReferenceStore::startStaging()
{
    const int staging = ++lastStaging;
    QCoro::Task<> creating = m_db.run<void>(QStringLiteral("reference.stage.start"), [staging](QSqlDatabase &db) {
        // No key: a repeated id fails the move into the tables, as a plain replacement does.
        for (ReferenceTable t : referenceTables)
            execSql(db, QStringLiteral("CREATE TEMP TABLE %1 (id TEXT NOT NULL, json TEXT NOT NULL)")
                            .arg(stagedName(staging, t)));
    });
    // Waits until the tables exist, so the number can be passed to stage() at once. If creating
    // them fails, the exception leaves here and no number is returned.
    co_await std::move(creating);
    co_return staging;
}

QCoro::Task<> ReferenceStore::stage(int staging, std::function<void(StagedRows &)> feed)
{
    return m_db.run<void>(QStringLiteral("reference.stage.rows"), [staging,
                                                                   feed = std::move(feed)](QSqlDatabase &db) {
        // The prepared inserts live for this one job, so `feed` must not keep a reference to
        // `rows` after it returns. Later calls append behind the rows of earlier ones, which keeps
        // the order of arrival.
        StagedRows rows;
        for (ReferenceTable t : referenceTables)
            rows.m_inserts.push_back(prepareSql(
                db, QStringLiteral("INSERT INTO %1 (id, json) VALUES (?, ?)").arg(stagedName(staging, t))));
        // One transaction per batch: a commit per row would be slow.
        inTransaction(db, [&] { feed(rows); });
    });
}

QCoro::Task<StagedChanges> ReferenceStore::commitStaging(int staging)
{
    return m_db.run<StagedChanges>(QStringLiteral("reference.stage.commit"), [staging](QSqlDatabase &db) {
        StagedChanges changes;
        // The comparison runs in the same transaction as the writes that rest on it, and all three
        // tables change together or not at all.
        inTransaction(db, [&] {
            for (ReferenceTable t : referenceTables) {
                const QString table = quotedName(referenceInfo(t).name);
                const QString staged = stagedName(staging, t);
                TableChanges &changed = changes.of(t);
                changed = stagedAgainst(db, table, staged);
                if (!changed.replaced) {
                    // Updating by id leaves each row at its rowid, so the table stays dense and
                    // the next commit can compare it by place again. With no differing rows the
                    // loop writes nothing.
                    QSqlQuery update = prepareSql(
                        db, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"json\" = ? WHERE \"id\" = ?"));
                    // as_const keeps the loop from detaching the implicitly shared list, which
                    // would copy it.
                    for (const auto &[id, json] : std::as_const(changed.rows))
                        execBound(update, {json, id});
                    continue;
                }
                // The old rows must go first, or their ids would collide with the staged ones.
                // ORDER BY rowid carries the order of arrival over into fresh rowids. A staging
                // with a repeated id cannot match the table place by place, so it ends up here and
                // fails on the insert.
                execSql(db, QStringLiteral("DELETE FROM ") + table + QLatin1Char(';'));
                execSql(db, QStringLiteral(
                                "INSERT INTO %1 (\"id\", \"json\") SELECT id, json FROM %2 ORDER BY rowid")
                                .arg(table, staged));
            }
        });
        // The tables hold the pull now: a staging table left behind costs
        // only space, and is dropped with the connection.
        try {
            // Runs after the transaction, so an error while dropping cannot undo the new contents
            // or hide the changes from the caller.
            for (ReferenceTable t : referenceTables)
                execSql(db, QStringLiteral("DROP TABLE IF EXISTS ") + stagedName(staging, t));
        } catch (const DatabaseError &) {
        }
        return changes;
    });
}

QCoro::Task<> ReferenceStore::dropStaging(int staging)
{
    // IF EXISTS makes this harmless for a staging whose tables are already gone, for instance
    // after a commit.
    return m_db.run<void>(QStringLiteral("reference.stage.drop"), [staging](QSqlDatabase &db) {
        for (ReferenceTable t : referenceTables)
            execSql(db, QStringLiteral("DROP TABLE IF EXISTS ") + stagedName(staging, t));
    });
}

QCoro::Task<QList<CachedProduct>> ReferenceStore::products()
{
    return m_db.run<QList<CachedProduct>>(QStringLiteral("cached_products.selectAll"), [](QSqlDatabase &db) {
        return selectRows<CachedProducts>(db, selectAllSql<CachedProducts>());
    });
}

QCoro::Task<> ReferenceStore::eachProduct(std::function<void(qsizetype rows)> expect,
                                          std::function<void(const QString &id, QByteArrayView json)> each)
{
    return eachRow(ReferenceTable::Products, std::move(expect), std::move(each));
}

QCoro::Task<> ReferenceStore::eachRow(ReferenceTable which, std::function<void(qsizetype rows)> expect,
                                      std::function<void(const QString &id, QByteArrayView json)> each)
{
    // The job carries its own copy of the name and looks nothing up in the store.
    const QString name = referenceInfo(which).name;
    std::function<void(QSqlDatabase &)> job = [name, expect = std::move(expect),
                                               each = std::move(each)](QSqlDatabase &db) {
        const QString table = quotedName(name);
        // Called even for an empty table, with 0, and then `each` is not called at all.
        expect(qsizetype(scalarOf(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong()));
        // As a blob the text comes as SQLite holds it, not turned into UTF-16.
        QSqlQuery q = prepareSql(db, QStringLiteral("SELECT \"id\", CAST(\"json\" AS BLOB) FROM ") + table +
                                         QStringLiteral(" ORDER BY rowid"));
        execBound(q, {});
        while (nextRow(q)) {
            // Owns the bytes while `each` looks at them through its view; they are released before
            // the next row is read.
            const QByteArray json = q.value(1).toByteArray();
            each(q.value(0).toString(), json);
        }
    };
    return m_db.run<void>(name + QStringLiteral(".eachRow"), std::move(job));
}

QCoro::Task<QList<std::pair<QString, QString>>> ReferenceStore::rowsWithIds(ReferenceTable which, QStringList ids)
{
    using Rows = QList<std::pair<QString, QString>>;
    const QString name = referenceInfo(which).name;
    return m_db.run<Rows>(name + QStringLiteral(".rowsWithIds"), [name, ids = std::move(ids)](QSqlDatabase &db) {
        // The rowid is kept beside each row because the batches arrive separately and can only be
        // put in table order once all are read.
        std::vector<std::pair<qint64, std::pair<QString, QString>>> found;
        // Bound in batches: SQLite caps the parameters of one statement.
        constexpr qsizetype batch = 500;
        // 1200 ids take three statements, of 500, 500 and 200. An empty list runs none and gives
        // an empty result.
        for (qsizetype from = 0; from < ids.size(); from += batch) {
            const QList<QString> part = ids.mid(from, batch);
            // One placeholder per id: three ids become "?,?,?". The last batch is shorter, so the
            // statement is built anew each time.
            QStringList marks(part.size(), QStringLiteral("?"));
            QSqlQuery q = prepareSql(db, QStringLiteral("SELECT rowid, \"id\", \"json\" FROM ") + quotedName(name) +
                                             QStringLiteral(" WHERE \"id\" IN (") + marks.join(u',') +
                                             QLatin1Char(')'));
            QVariantList values;
            values.reserve(part.size());
            for (const QString &id : part)
                values.push_back(id);
            execBound(q, values);
            while (nextRow(q))
                found.push_back({q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()}});
        }
        // Sorts by rowid, so the answer follows the table whatever order the ids were given in.
        std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        Rows out;
        out.reserve(qsizetype(found.size()));
        for (auto &row : found)
            out.push_back(std::move(row.second));
        return out;
    });
}

QCoro::Task<> ReferenceStore::upsertProduct(CachedProductsCompanion row)
{
    return m_db.run<void>(QStringLiteral("cached_products.upsert"), [row](QSqlDatabase &db) {
        // The true asks for insert or update, unlike the plain inserts of a replacement.
        writeRow(db, CachedProducts::info(), CachedProducts::cells(row), true);
    });
}

QCoro::Task<> ReferenceStore::writeRows(ReferenceTable which, QList<std::pair<QString, QString>> upserts,
                                        QStringList deletes)
{
    const QString name = referenceInfo(which).name;
    return m_db.run<void>(name + QStringLiteral(".writeRows"), [which, upserts = std::move(upserts),
                                                               deletes = std::move(deletes)](QSqlDatabase &db) {
        const TableInfo &info = referenceInfo(which);
        inTransaction(db, [&] {
            QSqlQuery drop = prepareSql(db, QStringLiteral("DELETE FROM ") + quotedName(info.name) +
                                                QStringLiteral(" WHERE \"id\" = ?"));
            // Deletes come first, so an id in both lists ends up stored. Taking a row from the
            // middle leaves a gap: rowids 1 and 3 give a count of 2 and a maximum of 3, so the
            // next commitStaging() writes that table anew.
            for (const QString &id : deletes)
                execBound(drop, {id});
            for (const auto &[id, json] : upserts) {
                // The three tables have the same two columns.
                writeRow(db, info, CachedProducts::cells(CachedProductsCompanion::insert(id, json)), true);
            }
        });
    });
}

QCoro::Task<QList<CachedCustomer>> ReferenceStore::customers()
{
    return m_db.run<QList<CachedCustomer>>(
        QStringLiteral("cached_customers.selectAll"),
        [](QSqlDatabase &db) { return selectRows<CachedCustomers>(db, selectAllSql<CachedCustomers>()); });
}

QCoro::Task<> ReferenceStore::replaceAll(ReferenceData data)
{
    return m_db.run<void>(QStringLiteral("reference.replace"), [data = std::move(data)](QSqlDatabase &db) {
        // A row that fails its check throws here, before the first DELETE has run.
        const auto products = checkedRows<CachedProducts>(data.products);
        const auto customers = checkedRows<CachedCustomers>(data.customers);
        const auto stock = checkedRows<CachedStock>(data.stock);
        inTransaction(db, [&] {
            // Nothing is compared, unlike in commitStaging(): each table is emptied and written in
            // full even when the new rows equal the old.
            replaceRows(db, CachedProducts::info(), products);
            replaceRows(db, CachedCustomers::info(), customers);
            replaceRows(db, CachedStock::info(), stock);
        });
    });
}

} // namespace tandivo::db
