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
    if (m_state->uuid.isEmpty() || m_state->draftText != draftText) {
        m_state->uuid = uuidV4();
        m_state->draftText = draftText;
    }
    return m_state->uuid;
}

QString ActionKey::uuidFor(const boost::json::object &draft) const
{
    return uuidFor(json::toJsonText(draft));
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

QString ActionKey::pendingText() const
{
    return m_state->draftText;
}

void ActionKey::resume(QString uuid, QString draftText) const
{
    m_state->uuid = std::move(uuid);
    m_state->draftText = std::move(draftText);
}

} // namespace tandivo
