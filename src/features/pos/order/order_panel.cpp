/*
 * Stacks the parts of the order panel in one column and makes its own line model, view and
 * delegate work together. The lines share a stacked widget with an empty-state picture, and
 * showEmpty picks between them. Nothing here watches the model's row count, so the owner must call
 * showEmpty when the order becomes empty or gains its first line. Row clicks and button clicks are
 * passed on as the panel's own signals, carrying the row number.
 */
#include "features/pos/order/order_panel.h"

#include "features/pos/order/customer_row.h"
#include "features/pos/order/keypad.h"
#include "features/pos/order/order_line_delegate.h"
#include "features/pos/order/order_lines_model.h"
#include "features/pos/order/order_totals.h"
#include "features/pos/order/pay_buttons.h"
#include "features/pos/sheets/row_button_view.h"
#include "shared/empty_state.h"
#include "shared/ui/divider.h"

#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {
constexpr int kLinesMinHeight = 64;
} // namespace

OrderPanel::OrderPanel(QWidget *parent)
    : QWidget(parent), m_model(new OrderLinesModel(this)), m_view(new RowButtonView(this)),
      m_linesStack(new QStackedWidget(this)), m_totals(new OrderTotals(this)),
      m_customers(new CustomerRow(this)), m_keypad(new Keypad(this)), m_pay(new PayButtons(this))
{
    setObjectName(QStringLiteral("orderPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_view->setObjectName(QStringLiteral("orderLines"));
    m_view->setModel(m_model);
    // A view does not take ownership of its delegate, so the delegate gets the view as its parent
    // to be deleted with it.
    m_view->setItemDelegate(new OrderLineDelegate(m_view));
    connect(m_view, &RowButtonView::rowChosen, this, &OrderPanel::lineClicked);
    connect(m_view, &RowButtonView::buttonClicked, this, &OrderPanel::removeClicked);

    auto *empty = new EmptyState(Glyph::shoppingCart, tr("Order is empty"), tr("Tap a product to add it"),
                                 std::nullopt, {}, this);
    empty->setObjectName(QStringLiteral("orderEmpty"));
    // The order of these two calls matters: showEmpty relies on the view being page 0 and the
    // empty picture page 1.
    m_linesStack->addWidget(m_view);
    m_linesStack->addWidget(empty);
    // The lines give up height first (they scroll): on a 1366x768 screen the
    // window below its title bar must still show the pay buttons whole, which
    // the empty picture's own height would not leave room for.
    m_linesStack->setMinimumHeight(kLinesMinHeight);
    // The only entry with a stretch factor, so spare height goes to the lines.
    column->addWidget(m_linesStack, 1);
    column->addWidget(ui::divider(this));
    column->addWidget(m_totals);
    column->addWidget(m_customers);
    column->addWidget(m_keypad);
    column->addWidget(m_pay);
    // The model has no lines yet, so the panel starts on the empty page.
    showEmpty(true);
}

void OrderPanel::showEmpty(bool empty)
{
    m_linesStack->setCurrentIndex(empty ? 1 : 0);
}

void OrderPanel::scrollToRow(int row)
{
    // A negative row, as rowOf gives for a line that isn't listed, leaves the view where it is.
    if (row >= 0)
        m_view->scrollTo(m_model->index(row));
}

} // namespace tandivo::pos
