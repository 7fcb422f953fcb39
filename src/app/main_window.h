#pragma once

#include <QRect>
#include <QWidget>

#include <optional>

namespace tandivo {

class Navigator;

// The one window: a strip on top (the offline strip) and the page stack below.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // The size the window opens at when the screen has room for it.
    static constexpr QSize preferredSize{1280, 800};

    explicit MainWindow(QWidget *parent = nullptr);

    // Shows the window within the screen's available area: at the preferred
    // size, centred, when it fits; maximised otherwise.
    void showWithinScreen();
    // Where the window goes in `available`; none: maximised.
    static std::optional<QRect> startGeometry(const QRect &available);

    Navigator *navigator() const { return m_navigator; }
    // Places a widget at the top of the window at its natural height.
    void setTopStrip(QWidget *strip);

private:
    Navigator *m_navigator;
    QWidget *m_strip = nullptr;
};

} // namespace tandivo
