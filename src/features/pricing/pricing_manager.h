#pragma once

// The frame of the offers and vouchers screens: two tabs, "Offers" and
// "Vouchers". A tab's page is made anew each time the tab is shown, so it
// loads again and starts from its first filter.

#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class TabPages;
}

namespace tandivo::pricing {

class PricingManager : public QWidget
{
    Q_OBJECT
public:
    explicit PricingManager(AppScope &scope, QWidget *parent = nullptr);

    QWidget *page() const;

private:
    ui::TabPages *m_tabs;
};

} // namespace tandivo::pricing
