#pragma once

// The till's shift questions: a title, a short explanation, one amount
// field (hint "0.00", with the keyboard focus) and a row of answers. The
// dialog answers which button closed it and the amount typed, read as a
// number (0 when empty or unreadable). Escape or closing it answers none.
//
//     ShiftQuestion q{tr("Start your till shift"), text, tr("Opening float"), "openingFloat",
//                     {{"notNow", tr("Not now")}, {"startShift", tr("Start shift")}}};
//     const ShiftAnswer a = co_await askShiftQuestion(this, q);

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <memory>

namespace tandivo::ui {
class FormField;
}

namespace tandivo::pos {

struct ShiftQuestion
{
    struct Choice
    {
        QString objectName;
        QString label;
    };
    QString title;
    QString text;
    QString fieldLabel;
    QString fieldName;
    QList<Choice> choices; // left to right; the last is the main one
};

struct ShiftAnswer
{
    QString choice; // the object name of the button; empty when dismissed
    double amount = 0;
};

class ShiftCountDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ShiftCountDialog(const ShiftQuestion &question, std::shared_ptr<ShiftAnswer> answer, QWidget *parent);

private:
    std::shared_ptr<ShiftAnswer> m_answer;
    ui::FormField *m_amount;
};

// The amount a cashier typed: the trimmed text as a number; 0 when empty or
// unreadable.
double countedAmount(const QString &typed);

QCoro::Task<ShiftAnswer> askShiftQuestion(QWidget *till, ShiftQuestion question);

} // namespace tandivo::pos
