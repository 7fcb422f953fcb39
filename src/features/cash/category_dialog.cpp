/*
 * Creates or edits a cash category in a dialog. The arguments decide the mode: an existing
 * category is updated, otherwise a new one is created, under a parent if an id is given. The
 * confirm check guards the name before the confirm action runs save(), which reads the fields and
 * calls the service.
 */
#include "features/cash/category_dialog.h"

#include "core/format.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/segmented_control.h"

#include <QLineEdit>

#include <stdexcept>

namespace tandivo::cash {

namespace {

// An existing category wins over a parent id, in the same order as save() chooses between updating
// and creating.
QString dialogTitle(const CategoryDialogArgs &a)
{
    if (a.existing)
        return CategoryDialog::tr("Edit category");
    if (a.parentId)
        return CategoryDialog::tr("Sub-category of %1")
            .arg(format::isolated(a.parentName.value_or(QString())));
    return CategoryDialog::tr("New category");
}

} // namespace

// The title is worked out from args while the base is built, which comes before args is moved into
// m_args.
CategoryDialog::CategoryDialog(QWidget *parent, AppScope &scope, CategoryDialogArgs args)
    : DialogFrame(parent, {.objectName = QStringLiteral("categoryDialog"), .title = dialogTitle(args)}), m_scope(scope),
      m_args(std::move(args)), m_name(new ui::FormField(QStringLiteral("categoryNameField"), tr("Name"))),
      m_kind(new ui::SegmentedControl(QStringLiteral("categoryKind")))
{
    m_kind->addSegment(QStringLiteral("IN"), tr("Money in"));
    m_kind->addSegment(QStringLiteral("OUT"), tr("Money out"));
    m_kind->addSegment(QStringLiteral("BOTH"), tr("Both"));
    // A new category starts as money out.
    m_kind->setValue(m_args.existing ? m_args.existing->kind : QStringLiteral("OUT"));
    if (m_args.existing)
        m_name->edit()->setText(m_args.existing->name);
    body()->addWidget(m_name);
    body()->addWidget(m_kind);
    body()->addWidget(ui::wrappedLabel(
        tr("Keeps the list short when recording — an income category won't show while paying out."),
        ui::TextRole::helper, this));
    addDismissButton(QStringLiteral("cancelCategory"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveCategory"), tr("Save"));
    // A name of blanks alone counts as empty, and the dialog stays open with the message.
    setConfirmCheck([this] {
        if (!m_name->edit()->text().trimmed().isEmpty())
            return true;
        showFailure(tr("Give it a name."));
        return false;
    });
    setConfirmAction([this] { return save(); });
    m_name->edit()->setFocus(Qt::OtherFocusReason);
}

// An exception here, from the service or from the missing id below, leaves the coroutine for the
// dialog frame to handle.
QCoro::Task<> CategoryDialog::save()
{
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // A kind the service sent that is none of the three stays as it was.
    const QString kind = m_kind->value().isEmpty() && m_args.existing ? m_args.existing->kind : m_kind->value();
    // The update carries name and kind but no parent, so a parent id in the arguments matters for
    // a new category alone.
    if (m_args.existing) {
        if (!m_args.existing->id)
            throw std::runtime_error("This category has no id and cannot be changed.");
        CategoryDraft category{.name = m_name->edit()->text(), .kind = kind};
        co_await cash.updateCategory(*m_args.existing->id, std::move(category));
    } else {
        CategoryDraft category{.name = m_name->edit()->text(), .kind = kind, .parentId = m_args.parentId};
        co_await cash.createCategory(std::move(category));
    }
}

} // namespace tandivo::cash
