/*
 * Shows a month's payroll totals as cards above the staff's attendance for the same month. The
 * totals are worked out at once from the payslips handed to setPayslips, while the attendance is
 * asked of the service by loadAttendance and arrives later. The two are tied by m_period: a change
 * of month clears the rows and drops loads under way, and the next load reads the new month from
 * it. The choice between rows and the empty text is made in one place, after the rows and the
 * error line are settled.
 */
#include "features/payroll/summary/summary_tab.h"

#include "features/payroll/summary/payslip_totals.h"

#include "core/async.h"
#include "core/outcome.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"
#include "shared/ui/stat_card.h"
#include "shared/ui/user_message.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payroll {

namespace {

// A count that is absent shows as a dash, which keeps it apart from a real 0.
QString countText(const std::optional<QString> &count)
{
    return count.value_or(QStringLiteral("\u2014"));
}

ui::RowTexts attendanceRowTexts(const AttendanceSummaryRow &r)
{
    ui::RowTexts t;
    // The badge is the first letter in capitals, "ama" giving "A"; a row without a name gets a
    // question mark.
    t.badge = r.name.isEmpty() ? QStringLiteral("?") : r.name.left(1).toUpper();
    t.title = r.name;
    t.subtitle =
        SummaryTab::tr("Present %1 \u00b7 Absent %2 \u00b7 Leave %3 \u00b7 Half-day %4")
            .arg(countText(r.present), countText(r.absent), countText(r.leave), countText(r.halfDay));
    t.figure = hoursText(r.hours);
    return t;
}

Glyph glyphOf(const QString &card)
{
    if (card == u"totalNet")
        return Glyph::wallet;
    if (card == u"totalCost")
        return Glyph::business;
    if (card == u"totalPaye")
        return Glyph::accountBalance;
    if (card == u"totalOther")
        return Glyph::removeShoppingCart;
    // The two SSNIT cards have no case of their own and fall through to the people glyph.
    return card == u"totalGross" ? Glyph::payments : Glyph::people;
}

} // namespace

SummaryTab::SummaryTab(AppScope &scope, PayrollService payroll, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_payroll(std::move(payroll)),
      m_list(new ui::RecordListView(QStringLiteral("attendanceSummary"), this))
{
    setObjectName(QStringLiteral("summaryTab"));
    m_model = new ui::PaintedRowModel<AttendanceSummaryRow>(&attendanceRowTexts, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_heading = ui::label(QString(), ui::TextRole::title, this, QStringLiteral("summaryHeading"));
    ui::setEmphasis(m_heading, true);
    column->addWidget(m_heading);
    m_count = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("payslipCount"));
    column->addWidget(m_count);

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    // What the staff get on the first line; net pay, then what employing them costs, on the second.
    const int places[][3] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 0, 2}, {1, 2, 1}, {1, 3, 1}};
    int at = 0;
    // Empty totals serve here just to get the names and labels; the amounts are not used. Each
    // place is row, column and columns spanned, matched to the figures by position: the fifth, net
    // pay, has {1, 0, 2} and so fills the first two columns of the second line. There must be a
    // place for each figure.
    for (const SummaryFigure &f : summaryFigures(PayslipTotals{}, QString())) {
        auto *card = new ui::StatCard(f.name, f.label, this, glyphOf(f.name));
        m_cards.insert(f.name, card);
        grid->addWidget(card, places[at][0], places[at][1], 1, places[at][2]);
        ++at;
    }
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    column->addWidget(ui::wrappedLabel(tr("SSNIT is 5.5% (employee) + 13% (employer) of basic salary. PAYE "
                                          "is computed on taxable income (gross "
                                          "\u2212 employee SSNIT) using the standard progressive tax bands."),
                                       ui::TextRole::helper, this, QStringLiteral("summaryNote")));

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    auto *head = new QHBoxLayout;
    QLabel *title = ui::label(tr("Attendance this period"), ui::TextRole::title, this);
    head->addWidget(title, 1);
    QPushButton *refresh = ui::button(ui::ButtonRole::text, QStringLiteral("refreshAttendance"),
                                      tr("Refresh"), this, Glyph::refresh);
    connect(refresh, &QPushButton::clicked, this, [this] { startDetached(loadAttendance()); });
    head->addWidget(refresh);
    column->addLayout(head);
    m_error =
        ui::wrappedLabel(QString(), ui::TextRole::error, this, QStringLiteral("attendanceSummaryError"));
    column->addWidget(m_error);
    m_none = ui::label(tr("No attendance recorded for this period."), ui::TextRole::helper, this,
                       QStringLiteral("noAttendance"));
    column->addWidget(m_none);
    m_list->setModel(m_model);
    ui::paintRows(m_list);
    column->addWidget(m_list, 1);
    ui::showText(m_error, std::nullopt);
    // Puts zeros on the cards until the first payslips come. It has to follow the loop above,
    // since setPayslips looks the cards up without checking that they exist.
    setPayslips(QString(), {});
}

void SummaryTab::setPayslips(const QString &period, const QList<Payslip> &payslips)
{
    const QString currency = m_scope.settings().settings().currency;
    m_heading->setText(tr("Payroll summary \u00b7 %1").arg(period));
    m_count->setText(tr("%1 payslip(s)").arg(payslips.size()));
    for (const SummaryFigure &f : summaryFigures(totalsOf(payslips), currency))
        m_cards.value(f.name)->setFigure(f.amount);
    // Payslips set again for the same month change only the figures; the attendance already loaded
    // stays.
    if (period != m_period) {
        // Never another month's rows under this one.
        m_period = period;
        // A load still under way was asked for the previous month, and its late answer must not
        // fill the rows cleared below.
        m_loads.dropAll();
        m_model->setRecords({});
        ui::showText(m_error, std::nullopt);
        showAttendanceState();
    }
}

void SummaryTab::showAttendanceState()
{
    const bool none = m_model->rowCount() == 0;
    // The empty text would be wrong after a failed load, so it gives way to the error. isHidden
    // tells whether the label itself was hidden, even while the whole tab is not on screen.
    // Callers therefore set the error line first.
    m_none->setVisible(none && m_error->isHidden());
    m_list->setVisible(!none);
    m_list->showRecords();
}

QCoro::Task<> SummaryTab::loadAttendance()
{
    // The tab may be deleted, or the month changed, while the service answers. Hence the guarded
    // pointer and the copy of the month.
    QPointer<SummaryTab> self(this);
    const QString period = m_period;
    const int load = m_loads.next();
    QCoro::Task<QList<AttendanceSummaryRow>> reading = m_payroll.attendanceSummary(period);
    Outcome<QList<AttendanceSummaryRow>> rows = co_await outcomeOf(std::move(reading));
    // self is tested first because m_loads belongs to the tab. An answer overtaken by a newer
    // load, such as a second press of Refresh, is dropped without touching the screen.
    if (!self || !m_loads.isCurrent(load))
        co_return;
    if (!rows) {
        // The rows are left alone, so a failed refresh keeps the month's earlier attendance under
        // the error.
        ui::showText(m_error, tr("Could not load the attendance: %1").arg(ui::userMessage(rows.error)));
    } else {
        ui::showText(m_error, std::nullopt);
        m_model->setRecords(std::move(*rows.value));
    }
    showAttendanceState();
}

} // namespace tandivo::payroll
