#pragma once

// One production run in a sheet: what it made and wasted with the waste
// rate, the materials that went in at the prices the service charged, the
// costs and their total, for a completed run the cost per good unit with
// what the waste added to it, and the batch. "Complete run" for a draft and
// "Cancel run" for any run not cancelled, each sent once under the run's
// action key (a retry after a lost answer is the same action); a refusal
// shows in the red snack bar and the sheet stays. The sheet closes after a
// change, with a message of what happened.

#include "services/manufacturing/production_records.h"
#include "services/manufacturing/production_service.h"
#include "services/sync/action_key.h"
#include "shared/bottom_sheet.h"

#include <QCoro/QCoroTask>

class QHBoxLayout;
class QVBoxLayout;

namespace tandivo {
namespace ui {
class BusyButton;
}
} // namespace tandivo

namespace tandivo::manufacturing {

class RunSheet : public BottomSheet
{
    Q_OBJECT
public:
    RunSheet(QWidget *context, ProductionService production, ProductionRun run, QString currency,
             ActionKey completeKey, ActionKey cancelKey);

    // "A clean run would have been GHS 10.00 each - the 5 wasted add GHS 0.53 to every unit that survived."
    static QString wasteNote(const ProductionRun &run, const QString &currency);
    // What the sheet says after a cancel.
    static QString cancelNote(const ProductionRun &run);
    static QString completeNote(const ProductionRun &run);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Action { complete, cancel };
    // The scrolling column of the figures, on a body widget of its own.
    QVBoxLayout *buildColumn();
    void addSummary(QVBoxLayout *column, QWidget *body);
    void addInputs(QVBoxLayout *column, QWidget *body);
    void addCosts(QVBoxLayout *column, QWidget *body);
    // The cost per good unit of a completed run, and the batch.
    void addOutcome(QVBoxLayout *column, QWidget *body);
    QHBoxLayout *buildActions();
    QString money(double amount) const;
    QCoro::Task<> act(Action action);
    void setBusy(bool busy);

    ProductionService m_production;
    ProductionRun m_run;
    QString m_currency;
    ActionKey m_completeKey;
    ActionKey m_cancelKey;
    ui::BusyButton *m_complete = nullptr;
    ui::BusyButton *m_cancel = nullptr;
    bool m_busy = false;
};

} // namespace tandivo::manufacturing
