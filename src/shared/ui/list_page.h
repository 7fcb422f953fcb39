#pragma once

// The frame of a list page: the app bar with its back button, a body with
// the search field over the record list (rows such as filter chips can be
// put between them), and a round "add" button floating over the page's lower
// right corner in every state of the list. Rows are opened by a click as by
// Enter and a double click. Loads drop answers a newer load overtook.
//
//     ListPageParts parts = ui::layoutListPage(this, tr("Customers"), m_search, m_list,
//                                              QStringLiteral("addCustomer"));
//     connect(parts.add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
//     ui::onRecordChosen(m_list, this, [this](int row) { openForm(m_model->at(row)); });
//
//     QCoro::Task<> CustomersScreen::load()
//     {
//         QCoro::Task<CustomerBook> loading = CustomerService(m_scope.api()).loadBook();
//         std::optional<CustomerBook> book = co_await ui::loadForList(m_list, std::move(loading));
//         if (!book) co_return;   // failed (shown with "Retry"), overtaken, or the page went
//         ...
//     }

#include "shared/ui/record_list_view.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tandivo {
class AppBar;
}

namespace tandivo::ui {

struct ListPageParts
{
    AppBar *bar;
    // The body's column: the search first, the list last (stretched).
    QVBoxLayout *body;
    QPushButton *add;
};

// Lays out `page` (which must have no layout yet) with `search` and `list`.
ListPageParts layoutListPage(QWidget *page, const QString &title, QWidget *search, RecordListView *list,
                             const QString &addName);

// Keeps `button` (a child of `page`) over the page's lower right corner as
// the page resizes: the floating add button of pages that hold no list. A
// button with a text is sized to show it whole.
void keepFloating(QPushButton *button, QWidget *page);
// Calls `open` with the model row of a row clicked or activated.
void onRecordChosen(RecordListView *list, QObject *context, std::function<void(int sourceRow)> open);

// Shows the spinner while `load` runs, then its value, or the failure with
// "Retry" in the list (none then). None as well when a newer load of the
// list began meanwhile or the list went: the caller shows what it got.
template <typename T> QCoro::Task<std::optional<T>> loadForList(RecordListView *list, QCoro::Task<T> load)
{
    QPointer<RecordListView> view(list);
    const int ticket = list->beginLoad();
    std::optional<T> got;
    std::exception_ptr error;
    try {
        T value = co_await std::move(load);
        got = std::move(value);
    } catch (...) {
        error = std::current_exception();
    }
    if (!view || !view->isCurrentLoad(ticket))
        co_return std::nullopt;
    if (error) {
        view->showFailure(error);
        co_return std::nullopt;
    }
    co_return got;
}

} // namespace tandivo::ui
