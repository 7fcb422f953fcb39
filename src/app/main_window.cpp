#include "app/main_window.h"

#include "shared/navigation/navigator.h"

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
    resize(1280, 800);
}

void MainWindow::setTopStrip(QWidget *strip)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (m_strip) {
        layout->removeWidget(m_strip);
        m_strip->deleteLater();
    }
    m_strip = strip;
    if (strip)
        layout->insertWidget(0, strip, 0);
}

} // namespace tandivo
