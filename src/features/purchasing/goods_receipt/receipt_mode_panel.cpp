/*
 * Builds the row with a mode's button and disables that button while a post is under way; a mode
 * that needs more can override setBusy.
 */
#include "features/purchasing/goods_receipt/receipt_mode_panel.h"

#include "shared/ui/buttons.h"
#include "shared/ui/layout_builder.h"

#include <QPushButton>

namespace tandivo::purchasing {

ReceiptModePanel::ReceiptModePanel(ui::ButtonRole role, const QString &name, const QString &text, Glyph glyph,
                                   QWidget *parent)
    : QWidget(parent), m_button(ui::button(role, name, text, this, glyph))
{
    ui::HBox{m_button, ui::Stretch{}}.attachTo(this);
}

void ReceiptModePanel::setBusy(bool busy)
{
    m_button->setEnabled(!busy);
}

} // namespace tandivo::purchasing
