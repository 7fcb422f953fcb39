#pragma once

// The business currency: a read-only field with a drop-down arrow that
// opens the currency search sheet ("Select currency"). A picked code
// replaces the text; closing the sheet changes nothing.

#include <QCoro/QCoroTask>

#include <QLineEdit>

namespace tandivo::settings {

class CurrencyField : public QLineEdit
{
    Q_OBJECT
public:
    explicit CurrencyField(QWidget *parent = nullptr);

    QCoro::Task<> pick();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_picking = false;
};

} // namespace tandivo::settings
