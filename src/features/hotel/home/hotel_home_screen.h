#pragma once

// The home of a hotel business, shown by the home screen in place of its
// tile grid: the front-desk card, then the hotel's tiles for the user's role
// and owner flag. It keeps nothing of its own and is drawn again whenever the
// session or the business settings change (a new shop name, a sign-out).

#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class WrapGrid;
} // namespace tandivo::ui

namespace tandivo::hotel {

class FrontDeskCard;

class HotelHomeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit HotelHomeScreen(AppScope &scope, QWidget *parent = nullptr);

private:
    void redraw();
    void openFrontDesk();

    AppScope &m_scope;
    FrontDeskCard *m_card;
    ui::WrapGrid *m_tiles;
};

} // namespace tandivo::hotel
