#pragma once

// Small layouts that forms and settings pages repeat. Each returns a new
// widget holding the given ones (which it takes over); texts are plain.
//
//     section->add(ui::labelled(tr("Label printer"), m_labelPrinter,
//                               tr("Leave on automatic to print labels on the receipt printer.")));
//     section->add(ui::labelledRow(tr("Copies of each receipt"), m_copies));
//     section->add(ui::besideNote(m_testPrint, tr("Prints a ruler line.")));
//     section->add(ui::sideBySide({m_baud, m_port}));
//     footer->addWidget(ui::buttonRow({m_cancel, m_save}, Qt::AlignRight));

#include <QList>
#include <QString>

class QPushButton;
class QWidget;

namespace tandivo::ui {

// A caption above a control, with an optional hint of up to two lines below it.
QWidget *labelled(const QString &label, QWidget *control, const QString &hint = QString());
// A label at the left and the control at its right.
QWidget *labelledRow(const QString &label, QWidget *control);
// A button with a small note beside it.
QWidget *besideNote(QPushButton *button, const QString &note);
// Widgets side by side, sharing the width.
QWidget *sideBySide(const QList<QWidget *> &widgets);
// Buttons in a row at their own width, gathered at the left or the right.
QWidget *buttonRow(const QList<QPushButton *> &buttons, Qt::Alignment align = Qt::AlignLeft);

} // namespace tandivo::ui
