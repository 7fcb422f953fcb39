#pragma once

// Saving the editor's document: the checks in their order, a correction's
// reason, then the request: a new document (queued on this device when the
// line is down), the edit of a quotation (no reason), or the correction of
// a recorded invoice or lay-by. One save at a time (the form shows it on
// every Save button); a failed save keeps everything entered.
//
//     m_save = new EditorSave(scope, this, route.source);
//     connect(m_save, &EditorSave::saved, this, [this](bool queued) { ... });
//     startDetached(m_save->save(input));

#include "features/sales/editor/save_check.h"

#include "data/models/sales_order.h"
#include "services/sales/sales_document_draft.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>

#include <optional>

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class Form;
}

namespace tandivo::sales {

class EditorSave : public QObject
{
    Q_OBJECT
public:
    // `page`: the editor; refusals and the reason's dialog show over it.
    EditorSave(AppScope &scope, QWidget *page, std::optional<SalesOrder> source);

    ui::Form *form() const { return m_form; }
    bool isSaving() const;
    // The source's lines that the editor could not rebuild: shown before a correction.
    void setDropped(QList<SalesOrderLine> dropped) { m_dropped = std::move(dropped); }

    // Checks `input`, asks a correction's reason, sends; does nothing while a save runs.
    QCoro::Task<> save(SaveInput input);

Q_SIGNALS:
    // Sent, or for a new document `queued` on this device.
    void saved(bool queued);

private:
    QCoro::Task<> send();

    AppScope &m_scope;
    QWidget *m_page;
    std::optional<SalesOrder> m_source;
    QList<SalesOrderLine> m_dropped;
    ui::Form *m_form;
    SalesDocumentDraft m_pending; // what the running save sends
    ActionKey m_createKey;        // a new document saved again after a failure is the same one
    bool m_queued = false;
};

} // namespace tandivo::sales
