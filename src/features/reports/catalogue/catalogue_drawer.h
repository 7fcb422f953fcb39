#pragma once

// The drawer the catalogue stands in on a narrow window: a panel at the
// left edge over a dimmed screen, opened from the app bar's menu button and
// closed by a pick, a click beside it or Escape. It covers the page that
// holds it.
//
// Object names: "reportDrawer", its panel "reportDrawerPanel".

#include <QWidget>

class QVBoxLayout;

namespace tandivo::reports {

class CatalogueDrawer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 280;

    explicit CatalogueDrawer(QWidget *page);

    // The list shown in the panel (the drawer does not own what it holds).
    void hold(QWidget *content);
    QWidget *panel() const { return m_panel; }
    void open();
    void close();
    bool isOpen() const { return isVisible(); }

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    QWidget *m_panel;
    QVBoxLayout *m_panelLayout;
};

} // namespace tandivo::reports
