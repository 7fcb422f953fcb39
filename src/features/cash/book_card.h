#pragma once

// One cash book on the cash home: name and purpose, the balance (green from
// 0 up, red below), an edit button and chips of money in, out and moved.
// A click, Enter or Space opens the book.

#include "services/cash/cash_records.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QFrame>

namespace tandivo::cash {

class BookCard : public QFrame
{
    Q_OBJECT
public:
    BookCard(const CashBook &book, const QString &currency, QWidget *parent = nullptr);

Q_SIGNALS:
    void opened();
    void editRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A tinted rounded label with a glyph and text.
QWidget *cashChip(Glyph glyph, const QString &text, ui::ColorRole colour, const QString &objectName,
                  QWidget *parent = nullptr);

} // namespace tandivo::cash
