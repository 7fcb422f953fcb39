#pragma once

// What a signed-in user sees first: the hotel screens in its place for
// housekeeping staff and hotel businesses, else a grid of module tiles. The
// tiles and their pages come from the route registry; the grid also shows
// when no feature registered the hotel screen the user would see. Built
// again from scratch whenever the session or the business settings change.

#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::home {

class HomeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit HomeScreen(AppScope &scope, QWidget *parent = nullptr);

private:
    void rebuild();
    QWidget *buildTileScreen();

    AppScope &m_scope;
    QWidget *m_content = nullptr;
};

} // namespace tandivo::home
