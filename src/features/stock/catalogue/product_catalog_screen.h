#pragma once

// The Products & Stock page (Menu & Kitchen Stock for a restaurant) while it
// holds the catalogue alone: the app bar over the product catalogue.
//
// Object names: "productCatalogScreen", the catalogue "productCatalog".

#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::stock {

class ProductCatalog;

class ProductCatalogScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProductCatalogScreen(AppScope &scope, QWidget *parent = nullptr);
    ProductCatalog *catalog() const { return m_catalog; }

private:
    ProductCatalog *m_catalog;
};

} // namespace tandivo::stock
