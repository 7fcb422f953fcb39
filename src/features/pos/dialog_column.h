#pragma once

// The frame of the till's small dialogs: the title as the window's and as
// the column's first line, the content below, the buttons at the foot on
// the right.
//
//     QVBoxLayout *column = titledColumn(this, tr("Tables"));
//     column->addWidget(content);
//     addButtonRow(column, {cancel, add});

#include <QList>

class QDialog;
class QString;
class QVBoxLayout;
class QWidget;

namespace tandivo::pos {

QVBoxLayout *titledColumn(QDialog *dialog, const QString &title);
void addButtonRow(QVBoxLayout *column, const QList<QWidget *> &buttons);

} // namespace tandivo::pos
