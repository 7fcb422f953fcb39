// The till from the keyboard: the scanner wedge around its body, typing
// anywhere into the search box, and Enter in the search box.

#include "features/pos/pos_screen.h"

#include "features/pos/product_area.h"
#include "features/pos/search_enter.h"
#include "features/pos/type_anywhere.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "shared/bottom_sheet.h"
#include "shared/scanner_wedge.h"
#include "shared/snack_bar.h"

#include <QApplication>
#include <QLineEdit>

namespace tandivo::pos {

QWidget *PosScreen::wrapBodyForKeys()
{
    m_wedge = new hardware::ScannerWedge(
        m_scope.hardware(), m_body, [this](const QString &code) { onScan(code); }, true, this);
    m_wedge->setClock(&m_scope.clock());
    // Keys typed by hand into the till's own fields (search, customer, keypad) reach them.
    m_wedge->setHandBackTyping(true);
    m_typeAnywhere = new TypeAnywhere(
        this, m_area->searchBox(), [this] { return isOnTop(); }, this);
    m_typeAnywhere->setWedge(m_wedge);
    connect(m_area->searchBox(), &QLineEdit::returnPressed, this, &PosScreen::submitSearch);
    return m_wedge;
}

bool PosScreen::isOnTop() const
{
    if (!isVisible() || BottomSheet::current(this))
        return false;
    if (QApplication::activePopupWidget())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == window();
}

void PosScreen::submitSearch()
{
    const EnterChoice choice = chooseOnEnter(m_area->query(), m_catalog.codeIndex(), *m_area->model());
    if (choice.kind == EnterChoice::Kind::keep)
        return;
    // Emptied first, so that a variant sheet opened next keeps the focus.
    m_area->clearSearch();
    if (choice.kind == EnterChoice::Kind::scan)
        onScan(choice.code);
    else
        onProductTap(*choice.product);
}

void PosScreen::onScan(const QString &code)
{
    if (checkingOut())
        return; // the sale being paid takes no more products
    if (const Product *product = m_catalog.byScannedCode(code)) {
        onProductTap(Product(*product));
        return;
    }
    SnackBar::show(this, tr("No product carries the barcode %1").arg(code));
}

} // namespace tandivo::pos
