#pragma once

// "Self-order QR": the shop's one code (guests choose dine-in with their
// table, take-away or delivery, then order; it lands in the till's Orders
// tray) and, when the floors have tables, a code per table that fills the
// table in. Without the shop's public slug there is nothing to link to yet.

#include "services/restaurant/dining_floor.h"

#include <QWidget>

#include <optional>

class QStackedWidget;

namespace tandivo::restaurant {

class TableCodesView;

class SelfOrderView : public QWidget
{
    Q_OBJECT
public:
    explicit SelfOrderView(QWidget *parent = nullptr);

    // Redraws for the shop's slug (none or empty: not available) and its floors.
    void present(const std::optional<QString> &slug, const QList<DiningFloor> &floors);

    TableCodesView *tableCodes() const { return m_codes; }

private:
    QStackedWidget *m_pages;
    QWidget *m_missing;
    QWidget *m_codesPage;
    QWidget *m_shopSlot;
    QWidget *m_shopCard = nullptr;
    QWidget *m_tablesPart;
    TableCodesView *m_codes;
    std::optional<QString> m_shownSlug;
};

} // namespace tandivo::restaurant
