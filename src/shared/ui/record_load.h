#pragma once

// Loading a record list: the view shows its spinner, then the records, or
// the failure with "Retry" (offline when no answer came). An answer that
// arrives after a newer load of the same view started, or after the view
// went away, is dropped. True when the records were shown.
//
//     QCoro::Task<> SalesScreen::reload()
//     {
//         co_await ui::loadRecords(m_list, m_model, m_sales.list(m_search->query()));
//     }

#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include <optional>

namespace tandivo::ui {

template <typename R>
QCoro::Task<bool> loadRecords(RecordListView *view, RecordModel<R> *model, QCoro::Task<QList<R>> load)
{
    QPointer<RecordListView> self(view);
    QPointer<RecordModel<R>> target(model);
    const int ticket = view->beginLoad();
    std::optional<QList<R>> rows;
    std::exception_ptr error;
    try {
        QList<R> got = co_await std::move(load);
        rows = std::move(got);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !target || !self->isCurrentLoad(ticket))
        co_return false;
    if (error) {
        self->showFailure(error);
        co_return false;
    }
    target->setRecords(std::move(*rows));
    self->showRecords();
    co_return true;
}

} // namespace tandivo::ui
