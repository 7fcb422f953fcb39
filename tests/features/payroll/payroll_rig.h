#pragma once

// The payroll screen on the in-process stand-in, signed in as an
// administrator on a fixed day (14 March 2025), with three employees (one
// inactive), two known periods and no payslips unless a test says
// otherwise; and the small moves its tests repeat: the rows a list shows,
// the text a failed panel shows, a body sent, a day or time picked.

#include "features/payroll/payroll_screen.h"

#include "shared/ui/row_texts.h"

#include "signed_in_rig.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimeEdit>

namespace tandivo::test {

inline const std::string kStaff = R"([
    {"id":"e1","name":"Ama Owusu","jobTitle":"Cashier","department":"Sales","basicSalary":2000,
     "allowances":[{"name":"Fuel","amount":500}],"deductions":[{"name":"Loan","amount":100}],"active":true},
    {"id":"e2","name":"Kofi Mensah","basicSalary":"1500","active":false},
    {"id":"e3","name":"Yaw Darko","jobTitle":"Driver","basicSalary":500}])";

struct PayrollRig : SignedInRig
{
    explicit PayrollRig(const QString &role = QStringLiteral("ADMIN")) : SignedInRig(role)
    {
        clock.fixed = QDateTime(QDate(2025, 3, 14), QTime(10, 0));
        server.reply("GET", "/payroll/employees", Reply::json(kStaff));
        server.reply("GET", "/payroll/periods", Reply::json(R"(["2025-02","2024-12"])"));
        server.reply("GET", "/payroll/payslips", Reply::json("[]"));
        server.reply("GET", "/payroll/attendance", Reply::json("[]"));
        server.reply("GET", "/payroll/attendance/summary", Reply::json("[]"));
    }

    payroll::PayrollScreen *openLoaded()
    {
        auto *screen = open<payroll::PayrollScreen>();
        // The test checks what shows; this only waits for it.
        (void)QTest::qWaitFor([this] { return shownPage() == u"content"; }, 10000);
        return screen;
    }

    // "loading", "failed", "content" or the name of what shows instead.
    QString shownPage() const
    {
        auto *stack = child<QStackedWidget>("payrollPages");
        const QWidget *page = stack->currentWidget();
        if (!page)
            return QString();
        if (page->objectName() == u"payrollLoading")
            return QStringLiteral("loading");
        if (page->objectName() == u"payrollFailed")
            return QStringLiteral("failed");
        if (page->objectName() == u"payrollContent")
            return QStringLiteral("content");
        return page->objectName();
    }
    // Title and message of the failed panel shown.
    QString failure() const
    {
        const QWidget *page = child<QStackedWidget>("payrollPages")->currentWidget();
        const auto *title = page->findChild<QLabel *>(QStringLiteral("emptyStateTitle"));
        const auto *message = page->findChild<QLabel *>(QStringLiteral("emptyStateMessage"));
        return (title ? title->text() : QString()) + u" | " + (message ? message->text() : QString());
    }

    void chooseTab(const char *value) const
    {
        child<QPushButton>((std::string("payrollTabs_") + value).c_str())->click();
    }

    // title|tag|subtitle|figure|caption of each row of a painted list.
    QStringList rowsOf(const char *list) const
    {
        const QAbstractItemModel *m = child<ui::RecordListView>(list)->model();
        QStringList rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            const ui::RowTexts t = ui::rowTextsAt(m->index(r, 0));
            rows << QStringList{t.title, t.tag, t.subtitle, t.figure, t.caption}.join(u'|');
        }
        return rows;
    }

    // The body of the last request of that method and path, as JSON text.
    QString lastBody(const char *method, const std::string &path) const
    {
        const auto sent = server.requestsTo(method, path);
        return sent.empty() ? QString() : json::toJsonText(sent.back().json());
    }

    // The open dialog of that name in the navigator's window, or nullptr.
    QDialog *dialog(const char *name) const
    {
        for (QDialog *d : navigator.window()->findChildren<QDialog *>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Picks `day` in the open day picker (none cancels it).
    bool pickDay(std::optional<QDate> day) const
    {
        QDialog *picker = dialog("dayPicker");
        if (!picker)
            return false;
        if (!day) {
            picker->reject();
            return true;
        }
        picker->findChild<QCalendarWidget *>(QStringLiteral("dayPickerCalendar"))->setSelectedDate(*day);
        picker->findChild<QPushButton *>(QStringLiteral("dayPickerOk"))->click();
        return true;
    }
    // Picks `time` in the open time picker (none cancels it).
    bool pickTime(std::optional<QTime> time) const
    {
        QDialog *picker = dialog("timePicker");
        if (!picker)
            return false;
        if (!time) {
            picker->reject();
            return true;
        }
        picker->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"))->setTime(*time);
        picker->findChild<QPushButton *>(QStringLiteral("timePickerOk"))->click();
        return true;
    }
};

} // namespace tandivo::test
