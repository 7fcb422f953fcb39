#pragma once

// "Serials & Expiry", opened from the till's app bar: the warranty lookup
// first, the expiring batches on the second tab (loaded when first shown).
//
// Object names: "trackingScreen", "trackingTabs" (values "warranty", "expiring").

#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::ui {
class TabPages;
}

namespace tandivo::stock {

class TrackingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TrackingScreen(AppScope &scope, QWidget *parent = nullptr);

    ui::TabPages *tabs() const { return m_tabs; }

private:
    ui::TabPages *m_tabs;
};

} // namespace tandivo::stock
