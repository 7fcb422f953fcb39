#pragma once

// The hotel's reports, opened from the hotel home's "Report & Analytics":
// a period (four chips or a custom range) and a grouping by day, week or
// month make one request; the answer shows as six key figures, a summary
// line and one of four views (occupancy trend, arrivals and departures, room
// types, guest ledger). Only the answer to the latest request is shown; a
// change of view never loads. Nothing is kept between visits.
//
//     openRoute(this, m_scope, HotelReportsRoute{});

#include "features/hotel/reports/hotel_report.h"

#include "shared/date_range.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
namespace ui {
class LoadStack;
class SegmentedControl;
class StatCard;
} // namespace ui
} // namespace tandivo

namespace tandivo::hotel {

class HotelReportsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit HotelReportsScreen(AppScope &scope, QWidget *parent = nullptr);
    ~HotelReportsScreen() override;

    QString range() const { return m_range; }
    QString groupBy() const { return m_groupBy; }
    QString view() const { return m_view; }
    // The report shown; none while loading, after a failure or before the first answer.
    const HotelReport *report() const { return m_shown ? &*m_report : nullptr; }

    // Runs when the screen opens, on "Refresh", "Retry" and each change of
    // period or grouping.
    QCoro::Task<> load();
    // Switches the view below the summary; loads nothing.
    void showView(const QString &view);

private:
    QWidget *buildFilters();
    QWidget *buildBody();
    void chooseRange(const QString &range);
    QCoro::Task<> pickCustom();
    void drawFilters();
    void showReport(HotelReport report);
    void addTrendTable(QPointer<QWidget> page);

    AppScope &m_scope;
    QString m_range = QStringLiteral("month");
    std::optional<DateRange> m_custom;
    QString m_groupBy = QStringLiteral("day");
    QString m_view = QStringLiteral("trend");
    std::optional<HotelReport> m_report;
    bool m_shown = false;
    ui::LoadSequence m_loads;

    QMap<QString, QPushButton *> m_rangeChips;
    QPushButton *m_customChip = nullptr;
    ui::SegmentedControl *m_grouping = nullptr;
    ui::LoadStack *m_stack = nullptr;
    QWidget *m_body = nullptr;
    QList<ui::StatCard *> m_kpis;
    QLabel *m_summary = nullptr;
    ui::SegmentedControl *m_views = nullptr;
    QVBoxLayout *m_viewSlot = nullptr;
    QMap<QString, QPointer<QWidget>> m_viewPages;
};

} // namespace tandivo::hotel
