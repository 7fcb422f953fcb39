/*
 * Shows one purchase, its movements and its money, with the actions that purchaseActions allows
 * for it and for the user's rank. Pay, return and correct are not carried out here: each stores a
 * choice and accepts the dialog, leaving the work to whoever opened it. WhatsApp and print instead
 * call the functions handed to the constructor, with the dialog as their context widget, and set
 * no choice.
 */
#include "features/purchasing/received/purchase_view_dialog.h"

#include "core/format.h"
#include "services/purchasing/purchase_history.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::purchasing {

namespace {

// One line with the text on the left taking the spare width and the figure at the right edge. The
// name goes to the figure's label only; movement rows pass none and name the whole row instead.
QWidget *pair(const QString &left, const QString &right, const QString &name, bool bold, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 2, 0, 2);
    QLabel *a = ui::label(left, ui::TextRole::body, row);
    a->setTextFormat(Qt::PlainText);
    l->addWidget(a, 1);
    QLabel *b = ui::label(right, ui::TextRole::body, row, name);
    b->setTextFormat(Qt::PlainText);
    ui::setEmphasis(b, bold);
    l->addWidget(b, 0, Qt::AlignRight);
    return row;
}

} // namespace

// The record is read only while the dialog is being built, so later changes to it do not show.
// Both functions must be set, since calling an empty std::function throws.
PurchaseViewDialog::PurchaseViewDialog(QWidget *parent, const PurchaseRecord &r, const QString &currency,
                                       bool managerOrAbove, std::function<void(QWidget *)> share,
                                       std::function<void(QWidget *)> print)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("purchaseView"),
                               .title = r.purchaseNo + QStringLiteral(" · ") + r.supplierName})
{
    titleLabel()->setTextFormat(Qt::PlainText);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // The reference is optional, and without one the line is left out rather than shown blank.
    if (r.reference) {
        QLabel *ref = ui::label(tr("Ref: %1").arg(*r.reference), ui::TextRole::helper, content,
                                QStringLiteral("purchaseReference"));
        ref->setTextFormat(Qt::PlainText);
        column->addWidget(ref);
    }
    for (const PurchaseMovement &m : r.movements) {
        QWidget *row = pair(m.name(), movementFigures(m, currency), QString(), false, content);
        row->setObjectName(QStringLiteral("movementRow"));
        column->addWidget(row);
    }
    auto *line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    column->addWidget(pair(tr("Total"), format::money(currency, r.total), QStringLiteral("viewTotal"), true, content));
    column->addWidget(pair(tr("Paid"), format::money(currency, r.amountPaid), QStringLiteral("viewPaid"), true, content));
    column->addWidget(
        pair(tr("Balance"), format::money(currency, r.billBalance()), QStringLiteral("viewBalance"), true, content));
    // Takes up spare height, so a short purchase stays at the top instead of spreading its rows
    // apart.
    column->addStretch(1);
    scroll->setWidget(content);
    // Asks for the content's height plus 8 px, up to 360: content of 200 px gives 208, while
    // content of 600 px gives 360 and can scroll.
    scroll->setMinimumHeight(std::min(360, content->sizeHint().height() + 8));
    body()->addWidget(scroll);

    // Six buttons do not fit one row of a 420 px dialog: what acts on the
    // purchase sits under its money, the rest at the foot.
    const PurchaseActions can = purchaseActions(r, managerOrAbove);
    QList<QPushButton *> acts;
    // Holds `acts` by reference, which works because it is called only inside this constructor.
    // The click handler outlives it and therefore copies the choice.
    const auto act = [this, &acts](const QString &name, const QString &text, Glyph glyph, Choice c) {
        QPushButton *b = ui::button(ui::ButtonRole::text, name, text, this, glyph);
        connect(b, &QPushButton::clicked, this, [this, c] { choose(c); });
        acts.append(b);
    };
    if (can.pay)
        act(QStringLiteral("payFromView"), tr("Pay supplier"), Glyph::payments, Choice::pay);
    if (can.returnGoods)
        act(QStringLiteral("returnFromView"), tr("Return goods"), Glyph::assignmentReturn, Choice::returnGoods);
    if (can.correct)
        act(QStringLiteral("correctFromView"), tr("Correct"), Glyph::edit, Choice::correct);
    // With no action allowed, no empty row is added under the money.
    if (!acts.isEmpty())
        body()->addWidget(ui::buttonRow(acts, Qt::AlignRight));

    addDismissButton(QStringLiteral("closeView"), tr("Close"));
    // This handler and the next keep their own copies of the functions, as the constructor's
    // parameters are gone by the time of a click.
    connect(addButton(ui::ButtonRole::text, QStringLiteral("whatsappPurchase"), tr("WhatsApp")), &QPushButton::clicked,
            this, [this, share] { share(this); });
    connect(addButton(ui::ButtonRole::outlined, QStringLiteral("printPurchase"), tr("Print / Save PDF")),
            &QPushButton::clicked, this, [this, print] { print(this); });
}

// The choice is stored before accept(), because accepting ends the dialog and signals its end;
// code reacting to that would otherwise read the old choice.
void PurchaseViewDialog::choose(Choice c)
{
    m_choice = c;
    accept();
}

} // namespace tandivo::purchasing
