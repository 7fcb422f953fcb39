#pragma once

// The till from the keyboard: the scanner wedge around the till's body,
// typing anywhere into the search box, and Enter in the search box. A
// scanned code (or six or more digits entered) names the product that
// carries it, else a snack bar that replaces the one shown. Nothing is
// named while a sale is being paid.

#include <QObject>
#include <QPointer>
#include <QString>

namespace tandivo {
class AppScope;
struct Product;
} // namespace tandivo

namespace tandivo::catalog {
class CatalogProvider;
} // namespace tandivo::catalog

namespace tandivo::devices {
class ScannerWedge;
}

namespace tandivo::pos {

class CheckoutGate;
class ProductArea;
class TypeAnywhere;

class TillKeys : public QObject
{
    Q_OBJECT
public:
    // `till`: the till screen (the parent), where snack bars show; the wedge
    // wraps `body` and is placed in the till's layout by the screen (wedge()).
    TillKeys(AppScope &scope, catalog::CatalogProvider &catalog, CheckoutGate &gate, QWidget *till,
             QWidget *body, ProductArea *area);

    devices::ScannerWedge *wedge() const { return m_wedge; }
    // A scanned code: the product that carries it (productNamed), else a snack bar.
    void onScan(const QString &code);
    // The till is the current page with no dialog or sheet above it.
    bool isOnTop() const;

Q_SIGNALS:
    void productNamed(const tandivo::Product &product);

private:
    void submitSearch();

    catalog::CatalogProvider &m_catalog;
    CheckoutGate &m_gate;
    QPointer<QWidget> m_till;
    ProductArea *m_area;
    devices::ScannerWedge *m_wedge;
    TypeAnywhere *m_typeAnywhere;
};

} // namespace tandivo::pos
