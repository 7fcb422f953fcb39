#pragma once

// CatalogProvider: the one in-memory catalogue of the till and the back
// office, read from the local copies in `cached_products`, `cached_customers`
// and `cached_stock` (filled by the streamed pull), with the index of product
// codes and the quantities on hand. It never talks to the service, so the
// till sells offline once one pull has succeeded. Every product is kept,
// ingredients and all, with every field the screens read (costs, levels,
// tiers, variants, components).
//
// The lists are handed out as snapshots that stay as they were (products()
// costs next to nothing; see ProductList). Pointers handed out by the
// look-ups point into the current list and hold until the catalogue next
// changes (load, upsert, remove); copy the product to keep it longer. A screen
// that keeps a snapshot takes a new one on changed(), so that a replaced
// catalogue is not kept twice.

#include "data/local/reference_store.h"
#include "data/models/customer.h"
#include "data/models/product.h"
#include "services/catalog/code_index.h"
#include "services/catalog/product_list.h"
#include "services/catalog/stock_levels.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QStringView>

#include <boost/json/object.hpp>

#include <optional>

namespace tandivo::catalog {

class CatalogProvider : public QObject
{
    Q_OBJECT
public:
    // The database must outlive the catalogue.
    explicit CatalogProvider(db::AppDatabase &database, QObject *parent = nullptr);

    // Every cached product, ingredients included, in the table's row order
    // (saved ones last).
    ProductList products() const { return m_index.products(); }
    qsizetype productCount() const { return m_index.size(); }
    bool hasProducts() const { return !m_index.isEmpty(); }
    // The first product of that id; nullptr when none.
    const Product *productWithId(QStringView id) const { return m_index.byId(id); }
    // The cached stock items, in the pull's order.
    const QList<StockItem> &stockItems() const { return m_stock.items(); }
    // The items with their figures per product and location; a copy costs
    // next to nothing and may be read on another thread.
    const StockLevels &stockLevels() const { return m_stock; }
    // The quantity of the product at the location (its variants' added up);
    // none when the location holds no item of it.
    std::optional<double> onHand(const QString &productId, const QString &branchId) const
    {
        return m_stock.onHand(productId, branchId);
    }
    // Every cached customer in row order, until addCustomer sorts them by name.
    QList<Customer> customers() const { return m_customers; }
    // True while load runs.
    bool loading() const { return m_loading; }
    // True once a load succeeded.
    bool loaded() const { return m_loaded; }
    const CodeIndex &codeIndex() const { return m_index; }
    // Ids of the rows the last load could not read and left out.
    const QStringList &unreadableRows() const { return m_unreadable; }

    // Reads both cached tables and rebuilds the index; notifies when it
    // starts and when it ends (with products and customers together). A row
    // that cannot be read is left out. A failed table read (a damaged file
    // included) reaches the caller, after `loading` is cleared and listeners
    // are told. Loads are numbered: one overtaken by a newer load installs
    // nothing, and product rows read before an upsertProduct of this run
    // wrote its row are read again rather than installed over it.
    // Once the new catalogue is in, the old one is freed and the freed heap
    // handed back, off the interface thread, before the load ends.
    QCoro::Task<> load();
    // Loads unless a load succeeded or runs already (then waits for it).
    QCoro::Task<> ensureLoaded();
    // Follows what a landed pull wrote into the tables: nothing when it
    // changed nothing or no load ran yet; a load that runs reads the tables
    // again before it installs (it may have read one before the pull wrote
    // it); after a failed load or follow, the tables are loaded; customers
    // and stock items whose texts changed in place are replaced in place,
    // off the interface thread (a pull after a sale changes a few stock items, and a whole
    // second catalogue built beside the first costs hundreds of megabytes);
    // anything else loads anew.
    QCoro::Task<> followPull(db::StagedChanges changes);

    // The product carrying the code as a barcode or SKU (the first in list
    // order), case and white space around it ignored; nullptr when none.
    const Product *byScannedCode(QStringView code) const;

    // A product the editor saved: replaces the product of that id (or adds
    // it) at the end of the list, updates its codes in the index (in time
    // independent of the catalogue's size), writes the row and
    // notifies. Throws json::FormatError before changing anything when the
    // object is not a product; a failed write reaches the caller after the
    // listeners were told of the new list.
    QCoro::Task<> upsertProduct(boost::json::object object);
    // The same for products the back office saved or changed (costs after a
    // receipt, a quick new product), each as the service answered it; one
    // write and one notification. Throws json::FormatError before changing
    // anything when one of them is not a product.
    QCoro::Task<> upsert(QList<boost::json::object> objects);
    // Takes the products of these ids out of the list, the index and the table.
    QCoro::Task<> remove(QStringList ids);
    // Stock items the back office changed, each as the service answered it
    // (with its "id"): replaced, or added; the quantities on hand follow.
    // Throws json::FormatError before changing anything when one is not a
    // stock item.
    QCoro::Task<> upsertStock(QList<boost::json::object> objects);

    // A customer made at the till: replaces the one of that id (or adds it)
    // and sorts the list by name, case ignored. Memory only: the next load
    // has it only once a pull brought it.
    void addCustomer(Customer customer);

Q_SIGNALS:
    void changed();

private:
    // Stores what was changed in memory, then tells; a failed write is thrown after telling.
    QCoro::Task<> storeThenTell(db::ReferenceTable table, QList<std::pair<QString, QString>> rows,
                                QStringList deletes);

    // Reads of the tables in one load before it gives up on saves that keep overtaking them.
    static constexpr int maxReads = 5;

    db::ReferenceStore m_store;
    quint64 m_loadNumber = 0;   // the newest load
    quint64 m_productEdits = 0; // changes of products and stock so far
    CodeIndex m_index;          // holds the products, in list order
    QList<Customer> m_customers;
    StockLevels m_stock;
    QStringList m_unreadable;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_customersInRowOrder = true; // until addCustomer sorts them
    bool m_behindTables = false;       // memory missed what a pull wrote: load at the next landing
};

} // namespace tandivo::catalog
