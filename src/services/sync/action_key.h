#pragma once

// The client UUID of one confirmed action that moves money or stock, owned by
// the service that sends it. A screen keeps one `ActionKey` per action it
// offers and hands it, with its typed draft, to the service at each press; the
// service builds the body, asks the key for the UUID of that draft, sends it
// through sendAction (which writes it down first) and marks it done once the
// action is recorded:
//
//     // the screen, at each press of "Pay":
//     co_await payments.settle(draft, m_settleKey);
//     // the service:
//     const QString uuid = key.uuidFor(keyBody);   // same draft, same uuid
//     co_await sendAction(engine, actions::payment, {path, body}, key);
//     key.done();                                  // the next press is a new action
//
// The key's text holds only what makes it another action: fields typed afresh
// on each try (a reason) stay out of it. Copies share one state, so a service
// coroutine may take the key by value and still mark the screen's key done.
//
// An action sent under the key that got no answer is kept (isKept): it is
// written down, and while the screen holds the key only a press of its button
// sends it again. The screen lets go of it as it closes (letGo, done by
// ui::tellKeptOnClose); from then on, and once the key is gone, the sync loop
// sends it.

#include "services/sync/action_kinds.h"

#include <QString>

#include <memory>

namespace boost::json {
class object;
}

namespace tandivo {

class ActionKey
{
    struct State;

public:
    ActionKey();

    // The UUID under which the action described by `draftText` goes out: the
    // one given last while the text reads the same and the action is not done,
    // else a new one.
    QString uuidFor(const QString &draftText) const;
    // The same, for a draft written as JSON (its text in the one writer's form).
    QString uuidFor(const boost::json::object &draft) const;

    // The action was recorded (sent, queued or answered as a repeat): the next
    // press, even of the same draft, is a new action.
    void done() const;

    // A UUID was given and the action is not yet recorded: a retry is pending.
    bool isPending() const;

    // The UUID of the pending action, empty when none.
    QString pendingUuid() const;
    // The text the pending action was keyed with, empty when none.
    QString pendingText() const;

    // Takes up an attempt kept from before (a restart): the next uuidFor of the
    // same text gives `uuid` again.
    void resume(QString uuid, QString draftText) const;

    // The pending action was sent, got no answer and is written down.
    bool isKept() const;
    // Of what kind the kept action is.
    ActionKind keptKind() const;
    // The screen that sent it goes: the sync loop may send the kept action
    // now. The key itself starts afresh.
    void letGo() const;

    // A weak hold on a key, for the store of kept actions: whether a screen
    // still holds an action.
    class Hold
    {
    public:
        // The key still exists and waits on `uuid` (it was not let go).
        bool holds(const QString &uuid) const;

    private:
        friend class ActionKey;
        std::weak_ptr<State> m_state;
    };
    Hold hold() const;
    // What the sender of `kind` notes on the key: the pending action is
    // written down and unanswered (true), or answered (false).
    void setKept(ActionKind kind, bool kept) const;

private:
    struct State
    {
        QString uuid;
        QString draftText;
        bool kept = false;
        ActionKind kind;
    };
    std::shared_ptr<State> m_state;
};

} // namespace tandivo
