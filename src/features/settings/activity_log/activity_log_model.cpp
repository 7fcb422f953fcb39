/*
 * Turns audit entries into two text columns and puts an icon before the first. data() answers only
 * the icon request itself and leaves all other roles to the record model, which uses the column
 * functions given in the constructor.
 */
#include "features/settings/activity_log/activity_log_model.h"

#include <QCoreApplication>

namespace tandivo::settings {

namespace {

// Names the translation context itself, since the class has no Q_OBJECT and its own tr() would use
// a base class's context.
QString trAudit(const char *text)
{
    return QCoreApplication::translate("AuditModel", text);
}

} // namespace

AuditLookStyle auditLookStyle(AuditLook look)
{
    switch (look) {
    case AuditLook::price:
        return {Glyph::sell, ui::ColorRole::occupied};
    case AuditLook::refund:
        return {Glyph::assignmentReturn, ui::ColorRole::error};
    case AuditLook::removal:
        return {Glyph::deleteOutline, ui::ColorRole::error};
    case AuditLook::shiftClose:
        return {Glyph::lock, ui::ColorRole::offlineBar};
    case AuditLook::shift:
        return {Glyph::pointOfSale, ui::ColorRole::offlineBar};
    case AuditLook::user:
        return {Glyph::people, ui::ColorRole::primary};
    // Leaves the switch for the neutral look below, which also serves values without a case.
    case AuditLook::other:
        break;
    }
    return {Glyph::eventNote, ui::ColorRole::mutedText};
}

AuditModel::AuditModel(QObject *parent)
    : ui::RecordModel<AuditEntry>(
          {{.title = trAudit("What happened"), .text = [](const AuditEntry &e) { return e.summary; }},
           {.title = trAudit("Who, when and what"),
            .text = [](const AuditEntry &e) { return e.subtitle(); },
            .tone = [](const AuditEntry &) -> std::optional<ui::ColorRole> {
                return ui::ColorRole::mutedText;
            }}},
          parent)
{}

QVariant AuditModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && index.column() == 0 &&
        checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        const AuditLook look = auditLook(at(index.row()).action);
        // The array's size comes from AuditLook::other, so that value must stay last. Icons are
        // shared: ten refund rows draw one icon once.
        QIcon &drawn = m_icons[size_t(look)];
        if (drawn.isNull()) {
            const AuditLookStyle style = auditLookStyle(look);
            drawn = icons::icon(style.glyph, 20, ui::color(style.colour));
        }
        return drawn;
    }
    return ui::RecordModel<AuditEntry>::data(index, role);
}

} // namespace tandivo::settings
