#pragma once

// "Kitchen Display": the open kitchen tickets as dark cards for a monitor by
// the pass, coloured by age, read again without a spinner every eight
// seconds. The cook moves a ticket on with its one button (Start, Ready,
// Served); the card changes at once, before the service answers, and a
// refused change is put back by a quiet read. A read started before the
// latest change reached the service is dropped, so that a card never steps
// back. With no connection the board keeps the tickets it last read and says
// how old they are; any other failure shows "Could not load" with "Retry".

#include "services/restaurant/kitchen_order.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QStackedWidget;
class QTimer;

namespace tandivo {
class AppBar;
class AppScope;
namespace ui {
class Notice;
}
} // namespace tandivo

namespace tandivo::restaurant {

class CardGridView;
class TicketDelegate;
class TicketModel;

class KitchenDisplayScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultInterval{8000};

    explicit KitchenDisplayScreen(AppScope &scope, QWidget *parent = nullptr);

    void setRefreshInterval(std::chrono::milliseconds interval);
    const TicketModel &tickets() const { return *m_model; }

    // Reads the tickets; a quiet read never shows the spinner.
    QCoro::Task<> load(bool quiet = false);
    // Moves a ticket on (the card changes at once), then tells the service.
    QCoro::Task<> setStatus(QString id, QString status);

private:
    void redraw();
    void showFailed(const QString &text);
    void runStep(int row);

    AppScope &m_scope;
    AppBar *m_bar;
    QStackedWidget *m_pages;
    QWidget *m_loading;
    QWidget *m_failed;
    QWidget *m_failedState = nullptr;
    QLabel *m_empty;
    QWidget *m_board;
    ui::Notice *m_offline;
    TicketModel *m_model;
    TicketDelegate *m_delegate;
    CardGridView *m_grid;
    QTimer *m_timer;

    bool m_loadingFlag = true;
    std::optional<QString> m_error;
    // The last answer of the service and when it came, for a board without a line.
    QList<KitchenOrder> m_lastRead;
    std::optional<QDateTime> m_readAt;
    bool m_showingSaved = false;
    // Reads are numbered: an answer older than the one shown, or started
    // before the latest status change went out or was answered, is dropped.
    int m_reads = 0;
    int m_shown = 0;
    int m_changeMark = 0;
};

} // namespace tandivo::restaurant
