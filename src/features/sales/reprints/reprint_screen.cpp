/*
 * Shows a searchable list of sales and opens the chosen one's receipt as text. The constructor
 * gives the list a callback that asks the sales service for a number, connects the list's choice
 * to openReceipt(), and then loads with an empty number so that sales appear before anything is
 * typed. openReceipt() renders the receipt from the sale already in the list, without another
 * request, and waits for the dialog.
 */
#include "features/sales/reprints/reprint_screen.h"

#include "features/sales/refunds/receipt_text_dialog.h"
#include "features/sales/refunds/sale_search_list.h"
#include "features/sales/refunds/sale_texts.h"

#include "core/async.h"
#include "services/sales/sales_documents_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace tandivo::sales {

ReprintScreen::ReprintScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("reprintScreen"));
    // The callback below keeps this pointer, so the API client must outlive the list.
    ApiClient *api = &scope.api();
    m_list = new SaleSearchList(SaleSearchOptions{.name = QStringLiteral("reprintSales"),
                                                  .hint = tr("Enter order no (e.g. INV-1001)"),
                                                  .emptyTitle = tr("No sales found"),
                                                  .showKind = true,
                                                  .find =
                                                      [api](QString orderNo) {
                                                          return SalesDocumentsService(*api).find(
                                                              std::nullopt, std::move(orderNo));
                                                      }},
                                this);
    auto *bar = new AppBar(tr("Reprint receipt"), this);
    bar->addBackButton();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);

    connect(m_list, &SaleSearchList::picked, this,
            [this](const SalesOrder &sale) { startDetached(openReceipt(sale)); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts while the focus is on this page or one of its children, not elsewhere in the
    // window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });
    // The list passes focus on to its search box, so focusing this page lets the cashier type a
    // number at once.
    setFocusProxy(m_list);
    startDetached(m_list->load(QString()));
}

// The sale is taken by value: the signal's reference need not last until the dialog closes, while
// a coroutine's own copy does.
QCoro::Task<> ReprintScreen::openReceipt(SalesOrder sale)
{
    // One receipt at a time: a click and an activation of the row are one.
    for (const ReceiptTextDialog *open : findChildren<ReceiptTextDialog *>()) {
        // Visibility is what counts, so a closed dialog that has not been deleted yet does not
        // block the next receipt.
        if (open->isVisible())
            co_return;
    }
    const QString receipt = reprintReceipt(m_scope.settings().settings(), sale);
    QCoro::Task<> shown = showReceiptText(this, m_scope,
                                          ReceiptDialogText{.glyph = Glyph::receipt,
                                                            .success = false,
                                                            .title = tr("Reprint ") + sale.orderNo,
                                                            .receipt = receipt,
                                                            .closeLabel = tr("Close"),
                                                            .printFirst = false});
    co_await std::move(shown);
}

} // namespace tandivo::sales
