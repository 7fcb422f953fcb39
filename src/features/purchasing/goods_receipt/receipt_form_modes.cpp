/*
 * Switches the form between a plain receipt, an order and a correction. The mode is not stored:
 * mode() derives it from which panel holds a record. Taking one in first works out the fill, then
 * keeps the plain terms, holds the new record, releases the other and calls takeOver. Leaving
 * releases the record, restores the terms and empties what the mode brought.
 */
#include "features/purchasing/goods_receipt/receipt_form.h"

#include "core/format.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/currency_rate_field.h"
#include "shared/empty_state.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/money_field.h"
#include "shared/ui/roles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace tandivo::purchasing {

ReceiptModePanel *ReceiptForm::mode() const
{
    // A correction wins over an order, which matters for the moment in startCorrection when both
    // are held.
    if (m_correctionPanel->record())
        return m_correctionPanel;
    if (m_orderPanel->order())
        return m_orderPanel;
    return m_plainPanel;
}

void ReceiptForm::showMode()
{
    ReceiptModePanel *shown = mode();
    const QList<ReceiptModePanel *> panels{m_correctionPanel, m_plainPanel, m_orderPanel};
    for (ReceiptModePanel *panel : panels) {
        panel->setVisible(panel == shown);
        panel->setBusy(m_busy);
    }
    const ReceiptModePanel::Heading heading = shown->heading();
    m_title->setText(heading.title);
    ui::setTextRole(m_title, ui::TextRole::title);
    ui::setTextColour(m_title, heading.tone);
    m_help->setText(heading.help);
    // An order's costs are in the currency it was placed in.
    m_currency->setEnabled(shown != m_orderPanel && !m_busy);
    m_receive->setLabel(heading.receive);
    m_receive->setBusyLabel(heading.receiving);
}

void ReceiptForm::keepPlainTerms()
{
    // Has to run before the new record is held, while mode() still gives the old mode. Going from
    // an order straight to a correction keeps nothing new, so the terms of the plain receipt
    // before the order survive.
    if (mode() == m_plainPanel)
        m_plainPanel->keepTerms(m_head.currency, m_head.fxRate);
}

void ReceiptForm::restorePlainTerms()
{
    const std::optional<std::pair<QString, double>> terms = m_plainPanel->takeTerms();
    if (!terms)
        return;
    setCurrency(terms->first, terms->second);
    m_currency->showRate(terms->second);
}

void ReceiptForm::takeOver(ReceiptFill fill)
{
    m_head.supplierId = fill.supplierId;
    if (fill.branchId) {
        m_branch->setCurrentIndex(m_branch->findData(*fill.branchId));
        chooseBranch(*fill.branchId); // the pickers' figures follow (setting the index tells no one)
    }
    m_reference->edit()->setText(fill.reference);
    takeMoney(fill);
    setCurrency(fill.currency, fill.fxRate);
    m_currency->showRate(fill.fxRate); // the mode's rate, not one being typed
    m_model->setLines(std::move(fill.lines));
    // Looks the supplier up by m_head.supplierId, so it must follow that assignment.
    bindSupplierPicker();
    showMode();
    refresh();
}

void ReceiptForm::takeMoney(const ReceiptFill &fill)
{
    m_head.paidInFull = false;
    {
        // The toggled handler would refresh a form that is only half filled.
        const QSignalBlocker quiet(m_paidInFull);
        m_paidInFull->setChecked(false);
    }
    if (fill.amountPaid > 0)
        m_amount->setText(format::fixed(fill.amountPaid));
    else
        m_amount->clear();
    // Set after the text, whose handler stored the figure read back from it. This keeps the exact
    // amount, and covers a text that did not change and so sent no signal.
    m_head.amountPaidInput = fill.amountPaid;
    // No carriage in the fill leaves the field as it is, whereas a carriage of 0 empties it.
    if (!fill.carriage)
        return;
    m_head.carriage = *fill.carriage;
    if (*fill.carriage > 0)
        m_carriage->setText(QString::number(*fill.carriage, 'f', 2));
    else
        m_carriage->clear();
}

bool ReceiptForm::fillFromOrder(const PurchaseOrder &order)
{
    if (m_busy)
        return false; // a posting is under way: what it sends stays as it was
    // Worked out before anything changes, so a refusal leaves the form untouched.
    std::optional<ReceiptFill> fill = m_orderPanel->fillFor(order, m_products);
    if (!fill)
        return false;
    keepPlainTerms();
    m_orderPanel->hold(order);
    m_correctionPanel->release();
    takeOver(std::move(*fill));
    Q_EMIT orderTaken();
    return true;
}

QCoro::Task<> ReceiptForm::loadFromOrder()
{
    QPointer<ReceiptForm> self(this);
    QCoro::Task<std::optional<PurchaseOrder>> choosing = m_orderPanel->chooseOrder();
    const std::optional<PurchaseOrder> order = co_await std::move(choosing);
    // The form may be gone by the time the user answers, and no order comes back when none was
    // chosen.
    if (self && order)
        fillFromOrder(*order);
}

void ReceiptForm::leaveOrderMode()
{
    // Released first, so that showMode below finds the plain receipt.
    m_orderPanel->release();
    restorePlainTerms();
    m_model->setLines({});
    m_reference->edit()->clear();
    if (m_scope.settings().settings().shipmentsEnabled) {
        m_carriage->clear();
        m_head.carriage = 0;
    }
    showMode();
    refresh();
}

bool ReceiptForm::startCorrection(const PurchaseRecord &record)
{
    // A post under way resets the form when it lands: a correction taken in now would be wiped.
    if (m_busy) {
        showErrorSnackBar(this, tr("A receipt is being sent. Try again when it is done."));
        return false;
    }
    std::optional<ReceiptFill> fill = m_correctionPanel->fillFor(record, m_products);
    if (!fill)
        return false;
    keepPlainTerms();
    m_correctionPanel->hold(record);
    m_orderPanel->release();
    takeOver(std::move(*fill));
    return true;
}

void ReceiptForm::cancelCorrection()
{
    if (!m_correctionPanel->record() || m_busy)
        return;
    m_correctionPanel->release();
    restorePlainTerms();
    m_model->setLines({});
    m_reference->edit()->clear();
    m_amount->clear();
    // Clearing an already empty field sends no signal, so the stored amount is reset here too.
    m_head.amountPaidInput = 0;
    showMode();
    refresh();
    Q_EMIT correctionCancelled();
}

} // namespace tandivo::purchasing
