#pragma once

// A list whose rows each end in a small button (remove a line, discard a
// held order): a click on the button is the button's, anywhere else the
// row's. From the keyboard, Enter or Space chooses the current row and
// Delete presses its button.

#include <QListView>

namespace tandivo::pos {

class RowButtonView : public QListView
{
    Q_OBJECT
public:
    explicit RowButtonView(QWidget *parent = nullptr);

    // Where a row's button is drawn and clicked.
    static QRect buttonRect(const QRect &row);

Q_SIGNALS:
    void rowChosen(int row);
    void buttonClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The row whose button is being pressed, or -1.
    int buttonRowAt(const QPoint &pos) const;
    int m_pressedButton = -1;
};

} // namespace tandivo::pos
