#pragma once

// The frame of the offers and vouchers screens: two tabs, "Offers" and
// "Vouchers". A tab's page is made anew each time the tab is shown, so it
// loads again and starts from its first filter.

#include <QWidget>

class QTabBar;
class QVBoxLayout;

namespace tandivo {
class AppScope;
}

namespace tandivo::pricing {

class PricingManager : public QWidget
{
    Q_OBJECT
public:
    explicit PricingManager(AppScope &scope, QWidget *parent = nullptr);

    QWidget *page() const { return m_page; }

private:
    void showTab(int index);

    AppScope &m_scope;
    QTabBar *m_tabs;
    QVBoxLayout *m_layout;
    QWidget *m_page = nullptr;
};

} // namespace tandivo::pricing
