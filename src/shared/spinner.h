#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace tandivo {

// An indeterminate progress spinner: a turning arc. It runs only while shown.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    // An invalid `color` takes the theme's primary colour.
    explicit Spinner(int size = 36, QWidget *parent = nullptr, QColor color = QColor());

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    QColor m_color;
    int m_angle = 0;
    QTimer *m_timer;
};

} // namespace tandivo
