#pragma once

// The till's app bar: the title "Point of Sale" with the back button, and
// its actions left to right, each shown and enabled by the till's state
// (setState): tile size, till shift, the restaurant controls, the
// pending-uploads chip, the orders tray, hold and held orders, and the four
// further actions (as icons from 720 pixels wide, else in the "More" menu).

#include "shared/icons.h"

#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QToolButton;

namespace tandivo {
class AppBar;
}

namespace tandivo::pos {

class CountBadge;
class UploadsChip;

class TillBar : public QWidget
{
    Q_OBJECT
public:
    struct State
    {
        bool wide = true;         // the window is at least 720 pixels wide
        bool mayComplete = false; // the user may complete orders
        bool restaurant = false;  // a restaurant or hotel business
        bool selfService = false; // the business takes self-service orders
        QString serviceType = QStringLiteral("DINE_IN");
        QString tableName; // the chosen table's, empty for none
        bool online = true;
        qint64 waitingUploads = 0; // sales waiting for upload
        qint64 failedUploads = 0;  // sales the service refused for good
        QString failedReason;      // the newest of those refusals
        bool uploading = false;    // the chip's upload runs: one press, one upload
        int waitingOrders = 0;     // restaurant and self-service orders waiting
        int heldOrders = 0;
        bool hasLines = false; // the cart has lines
        bool sendingToKitchen = false;
        bool checkingOut = false; // a checkout runs: nothing else may change the cart
        QString tileSize = QStringLiteral("normal");
    };

    explicit TillBar(QWidget *parent = nullptr);

    void setState(const State &state);
    const State &state() const { return m_state; }

    AppBar *appBar() const { return m_bar; }
    QMenu *tileSizeMenu() const { return m_tileMenu; }
    QMenu *moreMenu() const { return m_moreMenu; }

    // Service types and their labels, in the selector's order.
    static QString serviceTypeLabel(const QString &type);

Q_SIGNALS:
    void tileSizeChosen(const QString &size);
    void shiftRequested();
    void serviceTypeChosen(const QString &type);
    void tableRequested();
    void sendToKitchenRequested();
    void kitchenDisplayRequested();
    void uploadsChipClicked();
    void ordersTrayRequested();
    void holdRequested();
    void heldOrdersRequested();
    void reprintRequested();
    void refundRequested();
    void deliveryNoteRequested();
    void serialsRequested();

private:
    QToolButton *iconButton(const QString &objectName, Glyph glyph, const QString &toolTip);
    QToolButton *textButton(const QString &objectName);
    void buildTileMenu();
    void buildServiceMenu();
    void buildMoreMenu();

    State m_state;
    AppBar *m_bar;
    QToolButton *m_tileSize;
    QMenu *m_tileMenu = nullptr;
    QToolButton *m_shift;
    QToolButton *m_serviceType;
    QMenu *m_serviceMenu = nullptr;
    QToolButton *m_table;
    QToolButton *m_sendToKitchen;
    QToolButton *m_kitchenDisplay;
    UploadsChip *m_chip;
    QToolButton *m_ordersTray;
    CountBadge *m_ordersBadge;
    QToolButton *m_hold;
    QToolButton *m_held;
    CountBadge *m_heldBadge;
    QToolButton *m_reprint;
    QToolButton *m_refund;
    QToolButton *m_delivery;
    QToolButton *m_serials;
    QToolButton *m_more;
    QMenu *m_moreMenu = nullptr;
    QAction *m_moreDelivery = nullptr;
};

} // namespace tandivo::pos
