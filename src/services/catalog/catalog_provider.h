#pragma once

// CatalogProvider: the till's in-memory catalogue, read from the local copies
// in `cached_products` and `cached_customers` (filled by the pull), with the
// index of product codes. It never talks to the service, so the till sells
// offline once one pull has succeeded.
//
// The lists are handed out as copies: a list a screen holds stays as it
// was. Pointers handed out by the look-ups point into the current
// list and hold until the catalogue next changes (load, upsertProduct); copy
// the product to keep it longer.

#include "data/local/reference_store.h"
#include "data/models/customer.h"
#include "data/models/product.h"
#include "services/catalog/code_index.h"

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
    // (saved ones last). Copies the list: not for every key press.
    QList<Product> products() const { return m_index.products(); }
    // Every cached customer in row order, until addCustomer sorts them by name.
    QList<Customer> customers() const { return m_customers; }
    // True while load runs.
    bool loading() const { return m_loading; }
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
    QCoro::Task<> load();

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

    // A customer made at the till: replaces the one of that id (or adds it)
    // and sorts the list by name, case ignored. Memory only: the next load
    // has it only once a pull brought it.
    void addCustomer(Customer customer);

Q_SIGNALS:
    void changed();

private:
    // Reads of the tables in one load before it gives up on saves that keep overtaking them.
    static constexpr int maxReads = 5;

    db::ReferenceStore m_store;
    quint64 m_loadNumber = 0;   // the newest load
    quint64 m_productEdits = 0; // upsertProduct calls so far
    CodeIndex m_index;          // holds the products, in list order
    QList<Customer> m_customers;
    QStringList m_unreadable;
    bool m_loading = false;
};

} // namespace tandivo::catalog
