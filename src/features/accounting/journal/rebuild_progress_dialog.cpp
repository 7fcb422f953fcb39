/*
 * Shows a spinner beside a text and holds the dialog open until its owner calls finish. Until then
 * reject, which is where Escape ends up, does nothing.
 */
#include "features/accounting/journal/rebuild_progress_dialog.h"

#include "shared/spinner.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tandivo::accounting {

RebuildProgressDialog::RebuildProgressDialog(QWidget *parent)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("rebuildProgress"),
                               .title = QString(),
                               .width = ui::DialogWidth::narrow})
{
    auto *row = new QHBoxLayout;
    row->addWidget(new Spinner(28, this));
    row->addSpacing(12);
    row->addWidget(
        ui::label(tr("Rebuilding ledger…"), ui::TextRole::body, this, QStringLiteral("rebuildingText")), 1);
    body()->addLayout(row);
    titleLabel()->hide();
}

void RebuildProgressDialog::finish()
{
    // Set before done, so that a reject arriving while the dialog closes is no longer held back.
    m_finished = true;
    done(QDialog::Accepted);
}

void RebuildProgressDialog::reject()
{
    if (m_finished)
        ui::DialogFrame::reject();
}

} // namespace tandivo::accounting
