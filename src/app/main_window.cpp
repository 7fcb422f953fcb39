/*
 * Lays out the window as one column whose page stack takes all the spare height, opens it centred
 * or maximised depending on the room the screen has, and swaps the optional strip above the pages.
 */
#include "app/main_window.h"

#include "shared/navigation/navigator.h"

#include <QScreen>
#include <QVBoxLayout>

namespace tandivo {

MainWindow::MainWindow(QWidget *parent) : QWidget(parent), m_navigator(new Navigator(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tandivo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navigator, 1);
    resize(preferredSize);
}

std::optional<QRect> MainWindow::startGeometry(const QRect &available)
{
    // Being short in one direction is enough: 1366x768 is wide enough but 32 pixels too low, so it
    // gives none, while 1920x1040 at the origin places the window at (320, 120).
    if (available.width() < preferredSize.width() || available.height() < preferredSize.height())
        return std::nullopt;
    QRect placed(QPoint(), preferredSize);
    placed.moveCenter(available.center());
    return placed;
}

void MainWindow::showWithinScreen()
{
    const QScreen *shown = screen();
    const std::optional<QRect> placed = shown ? startGeometry(shown->availableGeometry()) : std::nullopt;
    if (!placed && shown) {
        // Within the area also before the window manager maximises it (or when there is none).
        setGeometry(shown->availableGeometry());
        showMaximized();
        return;
    }
    // With no screen known, the size set in the constructor stands.
    if (placed)
        setGeometry(*placed);
    show();
}

void MainWindow::setTopStrip(QWidget *strip)
{
    // The cast holds because the constructor installs a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (m_strip) {
        layout->removeWidget(m_strip);
        m_strip->deleteLater();
    }
    m_strip = strip;
    // Null just leaves the window without a strip.
    if (strip)
        layout->insertWidget(0, strip, 0);
}

} // namespace tandivo
