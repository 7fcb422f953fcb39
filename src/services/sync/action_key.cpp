/*
 * Ties one confirmed action to a client UUID that stays the same while its draft does. Copies of a
 * key point to one State, which is why const methods can change it for all of them. uuidFor opens
 * an attempt, setKept notes whether it is still unanswered, and done or letGo clears it.
 */
#include "services/sync/action_key.h"

#include "core/json_writer.h"
#include "core/uuid.h"

#include <boost/json/object.hpp>

namespace tandivo {

ActionKey::ActionKey()
    : m_state(std::make_shared<State>())
{
}

QString ActionKey::uuidFor(const QString &draftText) const
{
    // A changed text replaces the whole State, so kept falls back to false and a Hold on the old
    // UUID stops matching.
    if (m_state->uuid.isEmpty() || m_state->draftText != draftText) {
        *m_state = State{uuidV4(), draftText};
    }
    return m_state->uuid;
}

QString ActionKey::uuidFor(const boost::json::object &draft) const
{
    return uuidFor(json::toJsonText(draft));
}

void ActionKey::done() const
{
    *m_state = State{};
}

bool ActionKey::isPending() const
{
    return !m_state->uuid.isEmpty();
}

QString ActionKey::pendingUuid() const
{
    return m_state->uuid;
}

QString ActionKey::pendingText() const
{
    return m_state->draftText;
}

void ActionKey::resume(QString uuid, QString draftText) const
{
    *m_state = State{std::move(uuid), std::move(draftText)};
}

bool ActionKey::isKept() const
{
    // setKept may run after letGo has emptied the UUID, so the flag alone does not prove a kept
    // action.
    return m_state->kept && !m_state->uuid.isEmpty();
}

ActionKind ActionKey::keptKind() const
{
    return m_state->kind;
}

void ActionKey::letGo() const
{
    *m_state = State{};
}

void ActionKey::setKept(ActionKind kind, bool kept) const
{
    m_state->kind = kind;
    m_state->kept = kept;
}

ActionKey::Hold ActionKey::hold() const
{
    Hold h;
    h.m_state = m_state;
    return h;
}

bool ActionKey::Hold::holds(const QString &uuid) const
{
    const std::shared_ptr<State> s = m_state.lock();
    return s && s->uuid == uuid;
}

} // namespace tandivo
