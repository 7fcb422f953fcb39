#pragma once

// The shop's self-order code as a card: its title centred and bold over the
// QR code (190 px), the link in small grey selectable text, "Copy link" (to
// the clipboard, with the snack bar "Self-order link copied.") and "Open",
// which this build cannot yet do (no web page stands behind the bare link).
// The per-table codes are the compact cards of TableCodesView.

#include "services/restaurant/self_order_code.h"

#include <QFrame>

#include <optional>

namespace tandivo::restaurant {

class QrPicture : public QWidget
{
    Q_OBJECT
public:
    QrPicture(const QString &data, int side, QWidget *parent = nullptr);
    const std::optional<QrSymbol> &symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QrSymbol> m_symbol;
};

class QrCard : public QFrame
{
    Q_OBJECT
public:
    QrCard(const QString &title, const QString &data, QWidget *parent = nullptr);

    static constexpr int side = 190;
};

} // namespace tandivo::restaurant
