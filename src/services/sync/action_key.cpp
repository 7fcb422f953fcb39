#include "services/sync/action_key.h"

#include "core/uuid.h"

namespace tandivo {

ActionKey::ActionKey()
    : m_state(std::make_shared<State>())
{
}

QString ActionKey::uuidFor(const QString &draftText) const
{
    if (m_state->uuid.isEmpty() || m_state->draftText != draftText) {
        m_state->uuid = uuidV4();
        m_state->draftText = draftText;
    }
    return m_state->uuid;
}

void ActionKey::done() const
{
    m_state->uuid.clear();
    m_state->draftText.clear();
}

bool ActionKey::isPending() const
{
    return !m_state->uuid.isEmpty();
}

QString ActionKey::pendingUuid() const
{
    return m_state->uuid;
}

} // namespace tandivo
