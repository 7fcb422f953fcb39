#pragma once

// A titled part of a page: the title, small buttons at the header's right
// when wanted, and the section's widgets one under the other.
//
//     auto *printers = new ui::Section(tr("Receipt printer"), this);
//     QToolButton *refresh = printers->addHeaderButton(Glyph::refresh, tr("Look for printers again"),
//                                                      QStringLiteral("refreshPrinters"));
//     printers->add(ui::labelled(tr("Receipt printer"), m_receiptPrinter));

#include "shared/icons.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tandivo::ui {

class Section : public QWidget
{
    Q_OBJECT
public:
    explicit Section(const QString &title, QWidget *parent = nullptr);
    void add(QWidget *widget);
    QToolButton *addHeaderButton(Glyph glyph, const QString &toolTip, const QString &objectName);
    QLabel *title() const { return m_title; }
    QVBoxLayout *column() const { return m_column; }

private:
    QHBoxLayout *m_header;
    QLabel *m_title;
    QVBoxLayout *m_column;
};

} // namespace tandivo::ui
