#pragma once

// "Till shift": the cashier's shift on the service. With no shift open, the
// opening float and "Start shift"; with one open, when it opened with what
// float, the counted cash and "Close shift", whose answer says whether the
// till balances. A failure shows in the red snack bar and keeps the form.

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace tandivo {
class AppScope;
struct Shift;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class FormField;
} // namespace tandivo::ui

namespace tandivo::shifts {

class ShiftScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ShiftScreen(AppScope &scope, QWidget *parent = nullptr);

private:
    QCoro::Task<> load();
    QCoro::Task<> open();
    QCoro::Task<> close();
    void present(const std::optional<Shift> &shift);

    AppScope &m_scope;
    QStackedWidget *m_pages;
    QWidget *m_loading;
    QWidget *m_failed;
    QWidget *m_none;
    QWidget *m_open;
    QLabel *m_openText;
    ui::FormField *m_float;
    ui::FormField *m_counted;
    ui::BusyButton *m_start;
    ui::BusyButton *m_close;
    std::optional<QString> m_shiftId;
};

} // namespace tandivo::shifts
