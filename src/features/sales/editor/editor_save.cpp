/*
 * Takes one save from its checks to the request. save() refuses bad input, asks for a reason when
 * the source is not a quotation, and leaves the draft in m_pending; the form then runs send() as
 * its save action, which chooses the service call by the source. The outcome travels from send()
 * to the saved signal in m_queued.
 */
#include "features/sales/editor/editor_save.h"

#include "features/sales/editor/correction_dialog.h"

#include "services/sales/sales_document_service.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/ui/form.h"

#include <QPointer>

namespace tandivo::sales {

EditorSave::EditorSave(AppScope &scope, QWidget *page, std::optional<SalesOrder> source)
    : QObject(page), m_scope(scope), m_page(page), m_source(std::move(source)), m_form(new ui::Form(page))
{
    // The checks and a correction's reason come before the form's save: the
    // form only shows that it is saving.
    m_form->setSaveAction([this] { return send(); });
    connect(m_form, &ui::Form::saved, this, [this] { Q_EMIT saved(m_queued); });
}

bool EditorSave::isSaving() const
{
    return m_form->isSaving();
}

QCoro::Task<> EditorSave::save(SaveInput input)
{
    if (m_form->isSaving())
        co_return;
    const SaveCheck check = checkSave(input);
    if (check.refusal) {
        showErrorSnackBar(m_page, *check.refusal);
        co_return;
    }
    std::optional<QString> reason;
    if (m_source && m_source->type != u"QUOTATION") {
        QPointer<EditorSave> self(this);
        QCoro::Task<std::optional<QString>> asking =
            askCorrectionReason(m_page, m_source->orderNo, m_dropped);
        reason = co_await std::move(asking);
        // A second Save pressed while the question was open has saved meanwhile.
        if (!self || !reason || m_form->isSaving())
            co_return;
    }
    // Written only after the last isSaving() check, so a draft that is being sent is not replaced
    // under the running request.
    m_pending = check.draft;
    m_pending.reason = std::move(reason);
    co_await m_form->save();
}

QCoro::Task<> EditorSave::send()
{
    QPointer<EditorSave> self(this);
    SalesDocumentService service(m_scope.api(), m_scope.syncEngine());
    // Reset for each send, because only the create branch can set it; a quotation's edit and a
    // correction report false.
    m_queued = false;
    if (!m_source) {
        const Submitted how = co_await service.create(m_pending, m_createKey);
        // The object may be gone once the request returns, so the member is written only while
        // self still holds.
        if (self)
            m_queued = how == Submitted::queued;
    } else if (m_source->type == u"QUOTATION") {
        co_await service.updateQuotation(m_source->id, m_pending);
    } else {
        co_await service.correct(m_source->id, m_pending);
    }
}

} // namespace tandivo::sales
