#pragma once

// The cashier's shift as the till sees it: when the till opens (and each time
// the shift page it opened closes) the open shift is read, and with none the
// till asks for an opening float; leaving the till while a shift is open asks
// whether to close it, keep it open, or keep selling. The id of the open
// shift goes with every sale (shiftId()).

#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace tandivo {
class AppScope;
}

namespace tandivo::pos {

class TillShift : public QObject
{
    Q_OBJECT
public:
    // `till`: the till screen (the parent), where dialogs and snack bars show
    // and whose leaving is guarded.
    TillShift(AppScope &scope, QWidget *till);

    const std::optional<QString> &shiftId() const { return m_shiftId; }

    // Reads the open shift; asks for an opening float when there is none.
    // A failed read changes nothing and asks nothing.
    QCoro::Task<> loadShift();
    // The opening question and request.
    QCoro::Task<> promptOpen();
    // The closing question; true when the till may be left.
    QCoro::Task<bool> promptClose();

Q_SIGNALS:
    void shiftChanged();

private:
    void setShiftId(std::optional<QString> id);

    AppScope &m_scope;
    QPointer<QWidget> m_till;
    std::optional<QString> m_shiftId;
    bool m_asking = false;
    // Opening and closing move cash: a retry goes out under the same client UUID.
    ActionKey m_openKey;
    ActionKey m_closeKey;
};

} // namespace tandivo::pos
