#pragma once

// "Send price update": the current prices of one customer price tier sent
// by WhatsApp, by the service, to every customer on that tier. The retail
// tier is never offered. Each tier chosen is previewed afresh: its counts
// are cleared at once and an answer for a tier no longer chosen is dropped,
// so the confirmation always names the recipients of the tier that is
// sent. A send carries a clientUuid kept for retries of that tier.
//
// Object names: "priceUpdateDialog", "tiersLoading", "noTiers", "priceTier",
// "whatsappNotice", "recipientCount", "itemCount", "previewBusy",
// "previewText", "cancelPriceUpdate", "sendPriceUpdate".

#include "services/stock/stock_service.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/load_sequence.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace tandivo::ui {
class Notice;
}

namespace tandivo::stock {

class PriceUpdateDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    PriceUpdateDialog(QWidget *parent, StockService service);

    const std::optional<QString> &tierId() const { return m_tierId; }
    const PricePreview &preview() const { return m_preview; }
    bool isPreviewing() const { return m_previewing; }

private:
    QCoro::Task<> loadTiers();
    QCoro::Task<> loadPreview();
    QCoro::Task<> send();
    void chooseTier(int index);
    void showPreview();
    void updateSendButton();
    QString tierName() const;

    StockService m_service;
    QList<PricingCategory> m_tiers;
    std::optional<QString> m_tierId;
    bool m_previewing = false;
    bool m_sending = false;
    PricePreview m_preview;
    ui::LoadSequence m_previews;
    QHash<QString, ActionKey> m_sendKeys; // by tier id

    QStackedWidget *m_states;
    QComboBox *m_tier;
    ui::Notice *m_notice;
    QLabel *m_recipients;
    QLabel *m_items;
    QStackedWidget *m_previewStates;
    QLabel *m_message;
};

} // namespace tandivo::stock
