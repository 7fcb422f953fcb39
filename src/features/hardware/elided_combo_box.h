#pragma once

#include <QComboBox>

namespace tandivo::hardware {

// A drop-down that cuts a long current text with an ellipsis instead of
// growing to fit it (the list shows names in full where it has room).
class ElidedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ElidedComboBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tandivo::hardware
