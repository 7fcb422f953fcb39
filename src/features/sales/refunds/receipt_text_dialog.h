#pragma once

// A till receipt shown as text before it is printed: the refund's receipt
// once recorded, and a reprint. "Print" sends the text to the receipt
// printer and the dialog stays open; a failure shows "Print failed: " and
// its text in the red snack bar. The dialog is closed by its other button
// or Escape.
//
// Object names: "receiptDialog", its text "receiptText", the buttons
// "printReceipt" and "closeReceipt".

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

class QPushButton;

namespace tandivo {
class AppScope;
}

namespace tandivo::sales {

struct ReceiptDialogText
{
    Glyph glyph;
    // The glyph in the success colour (a recorded refund), else the primary one.
    bool success = false;
    QString title;
    QString receipt;
    // The closing button's label: "Done" or "Close".
    QString closeLabel;
    // "Print" first, before the closing button.
    bool printFirst = false;
};

class ReceiptTextDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ReceiptTextDialog(QWidget *parent, AppScope &scope, const ReceiptDialogText &text);

private:
    QCoro::Task<> print();

    AppScope &m_scope;
    QString m_receipt;
    QPushButton *m_print;
};

// Opens the dialog over `parent` and completes when it has closed (or gone
// with its window).
QCoro::Task<> showReceiptText(QWidget *parent, AppScope &scope, ReceiptDialogText text);

} // namespace tandivo::sales
