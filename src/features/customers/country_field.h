#pragma once

// The country of a form: read-only, changed only by picking from the list of
// countries ("Select country"); a click, Space, Enter, Down or F4 opens the
// list, and closing it without a pick keeps the country.

#include <QCoro/QCoroTask>

#include <QLineEdit>

namespace tandivo::customers {

class CountryField : public QLineEdit
{
    Q_OBJECT
public:
    explicit CountryField(QWidget *parent = nullptr);

    QCoro::Task<> pick();
    // The list is open (or closing): another pick waits for it.
    bool isPicking() const { return m_picking; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_picking = false;
};

} // namespace tandivo::customers
