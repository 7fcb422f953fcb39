/*
 * Lets the user pick a day, load its attendance, edit it in a table and save it. Edits go into the
 * RegisterModel, whose entriesChanged signal refreshes the header buttons. Loading, saving and
 * picking are coroutines, so the widget can change or go away while they wait; each holds a
 * QPointer to notice that. m_day is the day shown and m_loadedFor the day the entries came from;
 * saving is possible only while the two agree and no load is running. LoadSequence numbers tell
 * the newest load from those it has overtaken.
 */
#include "features/payroll/attendance/attendance_tab.h"

#include "features/payroll/attendance/status_delegate.h"

#include "core/async.h"
#include "core/clock.h"
#include "services/scope/app_scope.h"
#include "shared/day_picker.h"
#include "shared/empty_state.h"
#include "shared/pickers/time_picker.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/guarded.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::payroll {

AttendanceTab::AttendanceTab(AppScope &scope, PayrollService payroll, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_payroll(std::move(payroll)), m_model(new RegisterModel(this)),
      m_pages(new QStackedWidget(this)), m_day(scope.clock().now().date())
{
    setObjectName(QStringLiteral("attendanceTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_empty =
        new EmptyState(Glyph::people, tr("No active employees"), tr("Add employees to record attendance."));
    m_empty->setObjectName(QStringLiteral("noActiveEmployees"));
    m_pages->addWidget(m_empty);

    m_registerPage = new QWidget;
    auto *column = new QVBoxLayout(m_registerPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    m_dayButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("attendanceDay"), QString(),
                             m_registerPage, Glyph::calendarToday);
    m_dayButton->setToolTip(tr("Choose the day"));
    connect(m_dayButton, &QPushButton::clicked, this, [this] { startDetached(chooseDay()); });
    head->addWidget(m_dayButton);
    head->addStretch(1);
    m_allPresent =
        ui::button(ui::ButtonRole::text, QStringLiteral("allPresent"), tr("All present"), m_registerPage);
    connect(m_allPresent, &QPushButton::clicked, this, [this] { m_model->allPresent(); });
    head->addWidget(m_allPresent);
    m_save = new ui::BusyButton(QStringLiteral("saveAttendance"), tr("Save"), m_registerPage);
    m_save->setBusyLabel(tr("Saving..."));
    m_save->setIcon(icons::icon(Glyph::save, 20, ui::contentColor(ui::ButtonRole::filled)));
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    head->addWidget(m_save);
    column->addLayout(head);

    m_body = new QStackedWidget(m_registerPage);
    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("attendanceLoading"));
    auto *spin = new QVBoxLayout(m_loading);
    spin->addWidget(new Spinner(36, m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);

    m_table = new QTableView(m_body);
    m_table->setObjectName(QStringLiteral("attendanceRegister"));
    m_table->setModel(m_model);
    // The view does not take ownership of a column delegate, so the table is made its parent.
    m_table->setItemDelegateForColumn(RegisterModel::statusColumn, new StatusDelegate(m_table));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Only the edit key opens an editor by itself; clicks and Enter go through act(), which serves
    // the time columns as well.
    m_table->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Tab leaves the register for the buttons; the arrows move within it.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(RegisterModel::nameColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);
    // These four take a fixed 500 pixels in all, and the name column stretches over the rest.
    for (const auto &[c, width] :
         {std::pair{RegisterModel::statusColumn, 150}, std::pair{RegisterModel::inColumn, 130},
          std::pair{RegisterModel::outColumn, 130}, std::pair{RegisterModel::hoursColumn, 90}}) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, width);
    }
    // Where the platform activates items on a single click, one click sends both signals;
    // m_picking then lets only one time picker open.
    connect(m_table, &QAbstractItemView::clicked, this, &AttendanceTab::act);
    connect(m_table, &QAbstractItemView::activated, this, &AttendanceTab::act);
    m_body->addWidget(m_table);
    // The table is the resting page; loadDay() swaps in the spinner only while it waits. Until a
    // first load succeeds, m_loadedFor is empty and Save stays disabled.
    m_body->setCurrentWidget(m_table);
    column->addWidget(m_body, 1);
    m_pages->addWidget(m_registerPage);

    connect(m_model, &RegisterModel::entriesChanged, this, &AttendanceTab::updateHeader);
    // Puts the empty page in front until staff arrive.
    setEmployees({});
    updateHeader();
}

// May come before or after a load, as the model keeps the day's records for employees listed
// later. The page follows the model's row count, which leaves out inactive staff, so a list of
// inactive employees alone shows the empty page.
void AttendanceTab::setEmployees(const QList<Employee> &employees)
{
    m_model->setEmployees(employees);
    m_pages->setCurrentWidget(m_model->rowCount() == 0 ? m_empty : m_registerPage);
}

// Can be called at each showing: it does nothing during a load or once the day is loaded. If the
// very first load failed, m_loadedFor is still empty and the next call tries again.
void AttendanceTab::showFirstTime()
{
    if (!m_loadingDay && m_loadedFor != m_day)
        startDetached(loadDay());
}

void AttendanceTab::updateHeader()
{
    m_dayButton->setText(m_day.toString(QStringLiteral("ddd, d MMM")));
    m_allPresent->setEnabled(!m_loadingDay);
    m_save->setBusy(m_saving);
    // Only entries loaded for the day shown go out under its date.
    m_save->setEnabled(!m_saving && !m_loadingDay && m_loadedFor == m_day);
}

void AttendanceTab::act(const QModelIndex &index)
{
    // An edit made during a load would be overwritten when the records arrive.
    if (!index.isValid() || m_loadingDay)
        return;
    const int column = index.column();
    if (column == RegisterModel::statusColumn) {
        m_table->edit(index);
        return;
    }
    // Time cells are blank for a status that has no times, so a click there opens nothing.
    if ((column == RegisterModel::inColumn || column == RegisterModel::outColumn) &&
        showsTimes(m_model->entry(index.row()).status))
        startDetached(chooseTime(index.row(), RegisterModel::Column(column)));
}

QCoro::Task<> AttendanceTab::chooseTime(int row, RegisterModel::Column column)
{
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<AttendanceTab> self(this);
    // The row number may stand for someone else after the wait, so the employee's id is kept to
    // compare.
    const QString employee = m_model->employeeId(row);
    // This reference points into the model and is read only before the wait; a reload could leave
    // it dangling.
    const AttendanceEntry &entry = m_model->entry(row);
    const std::optional<QTime> held = column == RegisterModel::inColumn ? entry.clockIn : entry.clockOut;
    const QString heading = column == RegisterModel::inColumn ? tr("In") : tr("Out");
    // Opens at the time already held, or at 08:00 when there is none.
    QCoro::Task<std::optional<QTime>> picking = pickTime(this, heading, held.value_or(QTime(8, 0)));
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!self)
        co_return;
    m_picking = false;
    // The rows may have been loaded again meanwhile.
    if (row >= m_model->employeeCount() || m_model->employeeId(row) != employee)
        co_return;
    // A cancelled picker clears the time.
    m_model->setTime(row, column, picked);
}

QCoro::Task<> AttendanceTab::chooseDay()
{
    QPointer<AttendanceTab> self(this);
    // Read afresh at each pick, so a tab left open past midnight offers the new day.
    const QDate today = m_scope.clock().now().date();
    QCoro::Task<std::optional<QDate>> picking =
        tandivo::pickDay(this, tr("Attendance day"), m_day, QDate(today.year() - 1, 1, 1), today);
    const std::optional<QDate> day = co_await std::move(picking);
    if (!self || !day)
        co_return;
    // Set before the load so that the header names the new day at once; m_loadedFor still holds
    // the old one, which keeps Save disabled meanwhile.
    m_day = *day;
    updateHeader();
    co_await loadDay();
}

// The day is copied at the start, because m_day can change while the request is out. Picking
// another day then starts a second load with a higher number.
QCoro::Task<> AttendanceTab::loadDay()
{
    QPointer<AttendanceTab> self(this);
    const int load = m_loads.next();
    const QDate day = m_day;
    m_loadingDay = true;
    m_body->setCurrentWidget(m_loading);
    updateHeader();
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        if (!m_loads.isCurrent(load))
            return;
        m_loadingDay = false;
        // The entries shown stay those of the day they were loaded for.
        if (m_loadedFor)
            m_day = *m_loadedFor;
        showErrorSnackBar(this, f.message);
    });
    const std::optional<QList<AttendanceRecord>> records =
        co_await ui::guarded(this, m_payroll.attendance(day), std::move(onFailure));
    // An overtaken load leaves the flag and the spinner alone, as they now belong to the newer
    // one.
    if (!self || !m_loads.isCurrent(load))
        co_return;
    m_loadingDay = false;
    if (records) {
        m_model->loadDay(*records);
        m_loadedFor = day;
    }
    // The table also returns after a failure, with the entries it had before.
    m_body->setCurrentWidget(m_table);
    updateHeader();
}

QCoro::Task<> AttendanceTab::save()
{
    // Repeats the button's condition because save() is public; it also ensures that m_loadedFor
    // holds a value below.
    if (m_saving || m_loadingDay || m_loadedFor != m_day)
        co_return;
    QPointer<AttendanceTab> self(this);
    m_saving = true;
    updateHeader();
    // Day and entries are taken together before the wait, so picking another day meanwhile can't
    // mix them.
    const AttendanceDay day{*m_loadedFor, m_model->entries()};
    QCoro::Task<> saving = m_payroll.saveAttendance(day);
    const bool saved = co_await ui::guarded(this, std::move(saving));
    if (!self)
        co_return;
    // Reset after a failure too, so the same entries can be sent again.
    m_saving = false;
    updateHeader();
    if (saved)
        SnackBar::show(this, tr("Attendance saved"));
}

} // namespace tandivo::payroll
