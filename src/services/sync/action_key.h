#pragma once

// The client UUID of one confirmed action that moves money or stock, owned by
// the service that sends it. A screen keeps one `ActionKey` per action it
// offers and hands it, with its typed draft, to the service at each press; the
// service builds the body, asks the key for the UUID of that draft and marks
// it done once the action is recorded:
//
//     // the screen, at each press of "Pay":
//     co_await payments.settle(draft, m_settleKey);
//     // the service:
//     const QString uuid = key.uuidFor(keyBody);   // same draft, same uuid
//     ... posted or queued ...
//     key.done();                                  // the next press is a new action
//
// The key's text holds only what makes it another action: fields typed afresh
// on each try (a reason) stay out of it. Copies share one state, so a service
// coroutine may take the key by value and still mark the screen's key done.
// An attempt written down before it went (a refund's) is taken up again after
// a restart with `resume`.

#include <QString>

#include <memory>

namespace boost::json {
class object;
}

namespace tandivo {

class ActionKey
{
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

private:
    struct State
    {
        QString uuid;
        QString draftText;
    };
    std::shared_ptr<State> m_state;
};

} // namespace tandivo
