/*
 * Builds the till's row of tool buttons once and then updates it from a State value. The
 * constructor creates buttons and menus and wires presses to signals, so the bar carries out no
 * action itself; the owner reacts and calls setState with the new situation. setState sets
 * visibility, enabling, texts, check marks and badges, and needs the menus and buttons to exist.
 * The choice lists supply the two selection menus, and the service list also the label on its
 * button.
 */
#include "features/pos/till_bar.h"

#include "features/pos/figures/count_badge.h"
#include "features/pos/till_state.h"
#include "features/pos/uploads/uploads_chip.h"
#include "shared/app_bar.h"
#include "shared/ui/theme.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

// The value is what the signals carry and what State is matched against; the label is for display,
// so translating it does not affect the match.
struct Choice
{
    QString value;
    QString label;
    const char *objectName;
};

QList<Choice> tileSizes()
{
    return {{QStringLiteral("compact"), QObject::tr("Compact tiles"), "tileCompact"},
            {QStringLiteral("normal"), QObject::tr("Normal tiles"), "tileNormal"},
            {QStringLiteral("large"), QObject::tr("Large tiles"), "tileLarge"}};
}

QList<Choice> serviceTypes()
{
    return {{dineInService, QObject::tr("Dine-in"), "serviceDineIn"},
            {QStringLiteral("TAKEAWAY"), QObject::tr("Take-away"), "serviceTakeaway"},
            {QStringLiteral("DELIVERY"), QObject::tr("Delivery"), "serviceDelivery"}};
}

// A label for a tool button: no "&" turns into a shortcut mark.
QString plainButtonText(QString text)
{
    // Qt takes a single ampersand in button and menu text as a mnemonic, so "Bar & Grill" is
    // passed on as "Bar && Grill" and appears with one.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TillBar::TillBar(QWidget *parent) : QWidget(parent), m_bar(new AppBar(tr("Point of Sale"), this))
{
    setObjectName(QStringLiteral("tillBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bar);
    m_bar->addBackButton();

    m_tileSize = iconButton(QStringLiteral("tileSizeMenu"), Glyph::gridView, tr("Product tile size"));
    // The button has to exist first: the menu is made its child and attached to it.
    buildTileMenu();
    m_shift = iconButton(QStringLiteral("tillShift"), Glyph::schedule, tr("Till shift"));
    connect(m_shift, &QToolButton::clicked, this, &TillBar::shiftRequested);

    m_serviceType = textButton(QStringLiteral("serviceType"));
    buildServiceMenu();
    m_table = textButton(QStringLiteral("tableButton"));
    connect(m_table, &QToolButton::clicked, this, &TillBar::tableRequested);
    m_sendToKitchen = iconButton(QStringLiteral("sendToKitchen"), Glyph::send, tr("Send to kitchen"));
    connect(m_sendToKitchen, &QToolButton::clicked, this, &TillBar::sendToKitchenRequested);
    m_kitchenDisplay = iconButton(QStringLiteral("kitchenDisplay"), Glyph::kitchen, tr("Kitchen display"));
    connect(m_kitchenDisplay, &QToolButton::clicked, this, &TillBar::kitchenDisplayRequested);

    m_chip = new UploadsChip(m_bar);
    m_bar->layout()->addWidget(m_chip);
    connect(m_chip, &UploadsChip::clicked, this, &TillBar::uploadsChipClicked);

    // The tooltip stays empty here because it depends on the kind of business; setState supplies
    // it.
    m_ordersTray = iconButton(QStringLiteral("ordersTray"), Glyph::moveToInbox, QString());
    m_ordersBadge = new CountBadge(m_ordersTray);
    connect(m_ordersTray, &QToolButton::clicked, this, &TillBar::ordersTrayRequested);
    m_hold = iconButton(QStringLiteral("holdOrder"), Glyph::pause, tr("Hold order"));
    connect(m_hold, &QToolButton::clicked, this, &TillBar::holdRequested);
    m_held = iconButton(QStringLiteral("heldOrders"), Glyph::history, tr("Held orders"));
    m_heldBadge = new CountBadge(m_held);
    connect(m_held, &QToolButton::clicked, this, &TillBar::heldOrdersRequested);

    m_reprint = iconButton(QStringLiteral("reprintReceipt"), Glyph::receipt, tr("Reprint receipt"));
    connect(m_reprint, &QToolButton::clicked, this, &TillBar::reprintRequested);
    m_refund = iconButton(QStringLiteral("refundSale"), Glyph::assignmentReturn, tr("Refund a sale"));
    connect(m_refund, &QToolButton::clicked, this, &TillBar::refundRequested);
    m_delivery = iconButton(QStringLiteral("deliveryNote"), Glyph::localShipping, tr("Delivery note"));
    connect(m_delivery, &QToolButton::clicked, this, &TillBar::deliveryNoteRequested);
    m_serials = iconButton(QStringLiteral("serialsExpiry"), Glyph::qrCodeScanner, tr("Serials & expiry"));
    connect(m_serials, &QToolButton::clicked, this, &TillBar::serialsRequested);
    m_more = iconButton(QStringLiteral("moreMenu"), Glyph::moreVert, tr("More"));
    buildMoreMenu();

    // Has to come last, as it reaches into menus, badges and buttons made above. It applies the
    // default State, so the bar is consistent before the owner sends one.
    setState(m_state);
}

QToolButton *TillBar::iconButton(const QString &objectName, Glyph glyph, const QString &toolTip)
{
    QToolButton *b = m_bar->addAction(glyph, objectName, toolTip);
    // Reachable with Tab, but a mouse click does not take the keyboard focus away from the field
    // in use.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QToolButton *TillBar::textButton(const QString &objectName)
{
    auto *b = new QToolButton(m_bar);
    b->setObjectName(objectName);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::TabFocus);
    m_bar->layout()->addWidget(b);
    return b;
}

void TillBar::buildTileMenu()
{
    m_tileMenu = new QMenu(m_tileSize);
    m_tileMenu->setObjectName(QStringLiteral("tileSizeChoices"));
    // An action group is exclusive by default, so picking one size unchecks the previous one.
    auto *group = new QActionGroup(m_tileMenu);
    for (const Choice &c : tileSizes()) {
        QAction *a = m_tileMenu->addAction(c.label);
        a->setObjectName(QString::fromLatin1(c.objectName));
        a->setCheckable(true);
        a->setData(c.value);
        group->addAction(a);
        const QString value = c.value;
        // The triggered signal fires on a user's pick but not on setChecked, so setState can move
        // the mark without sending the choice out again. The value is copied because the list
        // lives only as long as the loop.
        connect(a, &QAction::triggered, this, [this, value] { Q_EMIT tileSizeChosen(value); });
    }
    m_tileSize->setMenu(m_tileMenu);
    m_tileSize->setPopupMode(QToolButton::InstantPopup);
}

void TillBar::buildServiceMenu()
{
    m_serviceMenu = new QMenu(m_serviceType);
    m_serviceMenu->setObjectName(QStringLiteral("serviceTypeChoices"));
    auto *group = new QActionGroup(m_serviceMenu);
    for (const Choice &c : serviceTypes()) {
        QAction *a = m_serviceMenu->addAction(c.label);
        a->setObjectName(QString::fromLatin1(c.objectName));
        a->setCheckable(true);
        a->setData(c.value);
        group->addAction(a);
        const QString value = c.value;
        connect(a, &QAction::triggered, this, [this, value] { Q_EMIT serviceTypeChosen(value); });
    }
    m_serviceType->setMenu(m_serviceMenu);
    m_serviceType->setPopupMode(QToolButton::InstantPopup);
}

void TillBar::buildMoreMenu()
{
    m_moreMenu = new QMenu(m_more);
    m_moreMenu->setObjectName(QStringLiteral("moreChoices"));
    const struct
    {
        const char *name;
        QString label;
        // Points to the signal the entry forwards to, the same one its icon sends in the wide
        // layout, so listeners need not know which was used.
        void (TillBar::*signal)();
    } entries[] = {{"reprint", tr("Reprint receipt"), &TillBar::reprintRequested},
                   {"refund", tr("Refund a sale"), &TillBar::refundRequested},
                   {"delivery", tr("Delivery note"), &TillBar::deliveryNoteRequested},
                   {"serials", tr("Serials & expiry"), &TillBar::serialsRequested}};
    for (const auto &e : entries) {
        QAction *a = m_moreMenu->addAction(plainButtonText(e.label));
        a->setObjectName(QString::fromLatin1(e.name));
        connect(a, &QAction::triggered, this, e.signal);
        // Kept because setState has to disable this entry while the cart is empty.
        if (QLatin1String(e.name) == QLatin1String("delivery"))
            m_moreDelivery = a;
    }
    m_more->setMenu(m_moreMenu);
    m_more->setPopupMode(QToolButton::InstantPopup);
}

QString TillBar::serviceTypeLabel(const QString &type)
{
    for (const Choice &c : serviceTypes()) {
        if (c.value == type)
            return c.label;
    }
    // An unlisted type is shown as its own code: "TAKEAWAY" gives "Take-away", while "PICKUP"
    // would come back unchanged.
    return type;
}

// Replaces the whole state: a field left at its default overrides what was shown before.
void TillBar::setState(const State &state)
{
    m_state = state;
    for (QAction *a : m_tileMenu->actions())
        a->setChecked(a->data().toString() == state.tileSize);
    for (QAction *a : m_serviceMenu->actions())
        a->setChecked(a->data().toString() == state.serviceType);

    m_serviceType->setVisible(state.restaurant);
    m_serviceType->setEnabled(!state.checkingOut);
    m_serviceType->setText(plainButtonText(serviceTypeLabel(state.serviceType)));
    m_table->setVisible(state.restaurant && state.serviceType == dineInService);
    m_table->setEnabled(!state.checkingOut);
    // The name is escaped after it is inserted: table "A&B" gives "Table A&&B", displayed as
    // "Table A&B".
    m_table->setText(state.tableName.isEmpty() ? tr("Table")
                                               : plainButtonText(tr("Table %1").arg(state.tableName)));
    m_sendToKitchen->setVisible(state.restaurant);
    // Disabled during a send as well, so a second press cannot start another.
    m_sendToKitchen->setEnabled(!state.sendingToKitchen && !state.checkingOut);
    m_kitchenDisplay->setVisible(state.restaurant);

    m_chip->setState(state.online, state.waitingUploads, state.failedUploads, state.failedReason);
    m_chip->setEnabled(!state.uploading);

    // A shop with neither self-service nor restaurant still gets the tray once something waits:
    // with 2 orders it shows, with 0 it hides. Without mayComplete it stays hidden whatever the
    // count.
    m_ordersTray->setVisible(state.mayComplete &&
                             (state.selfService || state.restaurant || state.waitingOrders > 0));
    m_ordersTray->setToolTip(state.restaurant ? tr("Open orders (recall for payment)")
                                              : tr("Orders (self-service + online)"));
    m_ordersTray->setEnabled(!state.checkingOut);
    m_ordersBadge->setCount(state.waitingOrders);

    m_hold->setVisible(state.mayComplete);
    m_hold->setEnabled(state.hasLines);
    m_held->setVisible(state.mayComplete);
    m_held->setEnabled(!state.checkingOut);
    m_heldBadge->setCount(state.heldOrders);

    // The four icons and the More menu are alternatives switched by the same flag, so each of
    // these actions is offered in one place.
    for (QToolButton *b : {m_reprint, m_refund, m_delivery, m_serials})
        b->setVisible(state.wide);
    m_delivery->setEnabled(state.hasLines);
    m_more->setVisible(!state.wide);
    // Set by the same rule as the icon above, so both layouts agree after a width change.
    m_moreDelivery->setEnabled(state.hasLines);
}

} // namespace tandivo::pos
