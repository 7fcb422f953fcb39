#pragma once

// The rows of the activity log: what happened, with the icon and colour of
// its kind of action, and who did it, when and which action.

#include "services/settings/audit_entry.h"
#include "shared/icons.h"
#include "shared/ui/record_model.h"

#include <QIcon>

#include <array>

namespace tandivo::settings {

struct AuditLookStyle
{
    Glyph glyph;
    ui::ColorRole colour;
};
AuditLookStyle auditLookStyle(AuditLook look);

class AuditModel : public ui::RecordModel<AuditEntry>
{
public:
    explicit AuditModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // One drawn icon per kind of action, made when first shown.
    mutable std::array<QIcon, size_t(AuditLook::other) + 1> m_icons;
};

} // namespace tandivo::settings
