#pragma once

// What the goods receipt does differently in each of its modes - a plain
// receipt, a delivery against an open order, the correction of a recorded
// receipt - is one panel a mode: the button that leaves or changes the mode,
// what the form's heading and posting button say, what the mode holds and
// how it sends. The form shows the panel of its mode and keeps what the
// modes share (supplier, branch, reference, currency, lines, money, totals).
//
//     ReceiptModePanel::Heading h = panel->heading();
//     m_title->setText(h.title);
//     m_receive->setLabel(h.receive);
//
// A mode taken into the form hands over what it puts on the form as a
// ReceiptFill; the form applies it.

#include "services/purchasing/goods_receipt.h"
#include "shared/icons.h"
#include "shared/ui/roles.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace tandivo::purchasing {

// What a mode puts on the form when it takes it over: the receipt is never
// paid in full on the spot, the amount paid is set, the rest as given.
struct ReceiptFill
{
    std::optional<QString> supplierId;
    std::optional<QString> branchId; // none: the branch stays
    QString reference;
    double amountPaid = 0;
    std::optional<double> carriage; // none: the carriage stays
    QString currency;
    double fxRate = 1;
    QList<ReceiptLine> lines;
};

class ReceiptModePanel : public QWidget
{
    Q_OBJECT
public:
    // The form's title (in its tone), the line under it, and the posting
    // button's label at rest and while it sends.
    struct Heading
    {
        QString title;
        std::optional<ui::ColorRole> tone;
        QString help;
        QString receive;
        QString receiving;
    };

    virtual Heading heading() const = 0;
    // A post under way: a button that would change what is being sent waits for it.
    virtual void setBusy(bool busy);

protected:
    // The panel shows its button alone in its row, at its own width.
    ReceiptModePanel(ui::ButtonRole role, const QString &name, const QString &text, Glyph glyph,
                     QWidget *parent);

    QPushButton *button() const { return m_button; }

private:
    QPushButton *m_button;
};

} // namespace tandivo::purchasing
