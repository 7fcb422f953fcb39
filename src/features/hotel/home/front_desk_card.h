#pragma once

// The hotel home's way to the front desk: a full-width card in a gradient of
// the theme's primary colours, the hotel glyph, the shop's name over "Front
// Desk" and what the desk holds, and a chevron. The whole card takes the
// click; Space and Enter open it while it has the focus.

#include <QAbstractButton>

namespace tandivo::hotel {

class FrontDeskCard : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FrontDeskCard(QWidget *parent = nullptr);

    void setShopName(const QString &name);
    QString shopName() const { return m_shopName; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_shopName;
};

} // namespace tandivo::hotel
