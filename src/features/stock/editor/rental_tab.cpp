/*
 * Builds the rental page over the shared product draft: a switch, and below it a row with the
 * daily price and the units owned. The switch writes canRent straight into the draft, shows or
 * hides the row and emits changed(); the two text fields are tied to their draft members by
 * bindField().
 */
#include "features/stock/editor/rental_tab.h"

#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::stock {

RentalTab::RentalTab(ProductDraft &draft, QWidget *parent) : EditorTab(draft, QStringLiteral("rentalTab"), parent)
{
    column()->addWidget(ui::wrappedLabel(tr("How this item is hired out. Availability across dates is tracked "
                                            "automatically so it can’t be double-booked."),
                                         ui::TextRole::helper));
    QCheckBox *canRent = ui::switchRow(tr("This item can be rented out"), QStringLiteral("canRent"));
    canRent->setChecked(m_draft.canRent);
    column()->addWidget(switchWithLine(
        canRent, tr("Hire it out for a period; availability is tracked so it can’t be double-booked.")));
    ui::FormField *units = bindField(QStringLiteral("rentalUnits"), tr("Units owned"), &ProductDraft::rentalUnits,
                                     tr("How many can be out at once"));
    units->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_fieldsRow = sideBySide(
        {{bindField(QStringLiteral("rentalPrice"), tr("Rental price / day"), &ProductDraft::rentalPrice), 1},
         {units, 1}});
    m_fieldsRow->setObjectName(QStringLiteral("rentalFields"));
    column()->addWidget(m_fieldsRow);
    column()->addStretch(1);
    // Set by hand, because the toggled connection below comes after setChecked() and so misses the
    // starting state.
    m_fieldsRow->setVisible(m_draft.canRent);
    // Switching off only hides the row: this handler leaves the price and units in the draft as
    // they were.
    connect(canRent, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.canRent = on;
        m_fieldsRow->setVisible(on);
        Q_EMIT changed();
    });
}

} // namespace tandivo::stock
