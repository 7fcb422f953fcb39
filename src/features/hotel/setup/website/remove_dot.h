#pragma once

#include <QAbstractButton>

namespace tandivo::hotel {

// The small dark round button with a cross in a thumbnail's corner.
class RemoveDot : public QAbstractButton
{
    Q_OBJECT
public:
    RemoveDot(const QString &objectName, const QString &accessibleName, QWidget *parent);
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tandivo::hotel
