/*
 * Gives a payment dialog its title, a content column and a bottom row for buttons, and returns the
 * two inner layouts for the caller to fill. The dialog owns them through the outer layout.
 */
#include "features/payments/dialog_parts.h"

#include "shared/ui/labels.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::payments {

DialogParts layoutDialog(QDialog *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(16);
    outer->addWidget(ui::wrappedLabel(title, ui::TextRole::title, dialog, QStringLiteral("dialogTitle")));
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    outer->addLayout(column);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The stretch comes first, so buttons added later are pushed to the right.
    actions->addStretch(1);
    outer->addLayout(actions);
    return {column, actions};
}

} // namespace tandivo::payments
