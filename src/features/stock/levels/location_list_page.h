#pragma once

// The "Locations" segment of the stock screen: the branches (shops and
// warehouses) sorted by name, each with its units on hand; a row opens the
// location for editing, "New location" adds one.
//
// Object names: "locationCount", "newLocation", "noLocations" (its action
// "emptyStateAction"), "locationList".

#include "data/models/business_records.h"

#include <QAbstractListModel>
#include <QWidget>

#include <memory>

class QLabel;
class QListView;
class QStackedWidget;

namespace tandivo::stock {

class StockBook;

// "Shop" or "Warehouse", "Code: " and the code, and the address when there is one, joined by " • ".
QString locationSubtitle(const Branch &branch);

class LocationModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setBook(std::shared_ptr<const StockBook> book);
    const Branch &branch(int row) const { return m_branches.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const StockBook> m_book;
    QList<Branch> m_branches; // sorted by name
};

class LocationListPage : public QWidget
{
    Q_OBJECT
public:
    explicit LocationListPage(QWidget *parent = nullptr);

    void setBook(std::shared_ptr<const StockBook> book);
    LocationModel *model() const { return m_model; }

Q_SIGNALS:
    // None: a new location.
    void editRequested(std::optional<tandivo::Branch> existing);

private:
    LocationModel *m_model;
    QLabel *m_count;
    QStackedWidget *m_states;
    QListView *m_list;
};

} // namespace tandivo::stock
