#pragma once

// The client UUID of one confirmed action. Confirming the same action again
// after a failure (the same body) reuses its UUID, so the service applies it
// once; a changed body is another action and gets a new one.
//
//     const QString uuid = m_uuid.of(body);   // at each press of "Pay"
//     ... sent: m_uuid.clear();

#include "core/json_writer.h"
#include "core/uuid.h"

#include <boost/json/object.hpp>

#include <QString>

namespace tandivo::purchasing {

class ActionUuid
{
public:
    QString of(const boost::json::object &body)
    {
        const QString text = json::toJsonText(body);
        if (m_uuid.isEmpty() || text != m_body) {
            m_uuid = uuidV4();
            m_body = text;
        }
        return m_uuid;
    }
    void clear()
    {
        m_uuid.clear();
        m_body.clear();
    }

private:
    QString m_uuid;
    QString m_body;
};

} // namespace tandivo::purchasing
