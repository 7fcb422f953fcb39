#pragma once

// "Till shift": the cashier's open shift as the service reports it. With no
// shift, "Open the till" asks for the opening float; with one, the summary
// of the service's figures, "Pay in", "Pay out" and "Drop" with the drawer's
// movements listed, and "Count and close the till", whose answer says
// whether the till balanced. Each action keeps its key, so that a retry
// after a lost answer is the same action; its dialog stays open while it
// runs and keeps what was typed on a failure.

#include "services/shifts/shift.h"
#include "services/sync/action_key.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QStackedWidget;

namespace tandivo {
class AppScope;
class EmptyState;
} // namespace tandivo
namespace tandivo::ui {
class RecordListView;
template <typename R> class RecordModel;
} // namespace tandivo::ui

namespace tandivo::shifts {

class ShiftSummaryCard;

class ShiftScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ShiftScreen(AppScope &scope, QWidget *parent = nullptr);

private:
    // The page of an open shift: its figures, the movement buttons and list, and close.
    QWidget *buildOpenPage();
    QHBoxLayout *buildMovementButtons();
    QWidget *buildMovementList();
    QCoro::Task<> load();
    QCoro::Task<> open();
    QCoro::Task<> movement(MovementType type, QString prompt);
    QCoro::Task<> close();
    void present(std::optional<Shift> shift, QList<DrawerMovement> movements);
    void showFailure(const QString &text);
    QString currency() const;

    AppScope &m_scope;
    QStackedWidget *m_pages;
    QWidget *m_loading;
    QWidget *m_failedHolder;
    EmptyState *m_failed = nullptr;
    QWidget *m_none;
    QWidget *m_open;
    ShiftSummaryCard *m_summary;
    QLabel *m_movementsHeading;
    ui::RecordListView *m_movementList;
    ui::RecordModel<DrawerMovement> *m_movements;
    std::optional<Shift> m_shift;
    ui::LoadSequence m_loads;
    bool m_acting = false;
    ActionKey m_openKey;
    ActionKey m_payInKey;
    ActionKey m_payOutKey;
    ActionKey m_dropKey;
    ActionKey m_closeKey;
};

} // namespace tandivo::shifts
