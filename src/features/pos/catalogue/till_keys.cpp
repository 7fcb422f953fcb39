/*
 * Joins three ways of naming a product at the till: the scanner wedge calls onScan(), TypeAnywhere
 * moves stray keys into the search box, and Enter there runs submitSearch(). A product found goes
 * out through productNamed; digits chosen as a scan take the same path as a scanned code.
 */
#include "features/pos/catalogue/till_keys.h"

#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/search_enter.h"
#include "features/pos/catalogue/type_anywhere.h"
#include "features/pos/checkout/checkout_gate.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "shared/bottom_sheet.h"
#include "shared/scanner_wedge.h"
#include "shared/snack_bar.h"

#include <QApplication>
#include <QLineEdit>

namespace tandivo::pos {

TillKeys::TillKeys(AppScope &scope, catalog::CatalogProvider &catalog, CheckoutGate &gate, QWidget *till,
                   QWidget *body, ProductArea *area)
    : QObject(till), m_catalog(catalog), m_gate(gate), m_till(till), m_area(area)
{
    m_wedge = new devices::ScannerWedge(
        scope.hardware(), body, [this](const QString &code) { onScan(code); }, true, till);
    m_wedge->setClock(&scope.clock());
    // Keys typed by hand into the till's own fields (search, customer, keypad) reach them.
    m_wedge->setHandBackTyping(true);
    m_typeAnywhere = new TypeAnywhere(
        till, area->searchBox(), [this] { return isOnTop(); }, this);
    // Both must know the same wedge, so that TypeAnywhere leaves it the keys it is holding.
    m_typeAnywhere->setWedge(m_wedge);
    connect(area->searchBox(), &QLineEdit::returnPressed, this, &TillKeys::submitSearch);
}

bool TillKeys::isOnTop() const
{
    if (!m_till || !m_till->isVisible() || BottomSheet::current(m_till))
        return false;
    // An open popup, such as a menu or a combo box list, takes the keys itself.
    if (QApplication::activePopupWidget())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    // The till may itself stand in a modal window; that one does not cover it.
    return !modal || modal == m_till->window();
}

void TillKeys::submitSearch()
{
    const EnterChoice choice = chooseOnEnter(m_area->query(), m_catalog.codeIndex(), *m_area->model());
    if (choice.kind == EnterChoice::Kind::keep)
        return;
    // Emptied first, so that a variant sheet opened next keeps the focus.
    m_area->clearSearch();
    if (choice.kind == EnterChoice::Kind::scan)
        onScan(choice.code);
    else
        Q_EMIT productNamed(*choice.product);
}

void TillKeys::onScan(const QString &code)
{
    // Digits sent on from the search box stop here too.
    if (m_gate.running())
        return; // the sale being paid takes no more products
    if (const Product *product = m_catalog.byScannedCode(code)) {
        // Receivers get a copy, so they do not depend on the catalogue's own entry while they
        // handle it.
        Q_EMIT productNamed(Product(*product));
        return;
    }
    if (m_till)
        SnackBar::show(m_till, tr("No product carries the barcode %1").arg(code));
}

} // namespace tandivo::pos
