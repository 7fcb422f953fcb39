#pragma once

#include <QWidget>

namespace tandivo {

class Navigator;

// The one window: a strip on top (the offline strip) and the page stack below.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }
    // Places a widget at the top of the window at its natural height.
    void setTopStrip(QWidget *strip);

private:
    Navigator *m_navigator;
    QWidget *m_strip = nullptr;
};

} // namespace tandivo
