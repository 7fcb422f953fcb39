/*
 * Lays out a dialog as one column with a title on top and a button row at the foot.
 */
#include "features/pos/dialog_column.h"

#include "shared/ui/labels.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::pos {

QVBoxLayout *titledColumn(QDialog *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    // Becomes the dialog's own layout, and a widget can have just one, so call this once per
    // dialog.
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(ui::label(title, ui::TextRole::title, dialog, QStringLiteral("dialogTitle")));
    return column;
}

void addButtonRow(QVBoxLayout *column, const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *b : buttons)
        row->addWidget(b);
    column->addLayout(row);
}

} // namespace tandivo::pos
