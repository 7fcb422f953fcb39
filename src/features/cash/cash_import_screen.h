#pragma once

// "Import cash entries": the book for rows that name none and the order of
// day and month, then the shared CSV import dialog set up for the cash
// columns; the past uploads listed, each undone as a whole after asking.

#include "services/cash/cash_records.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <map>
#include <optional>
#include <set>

class QComboBox;
class QVBoxLayout;

namespace tandivo {
class AppScope;
namespace ui {
class LoadStack;
class SegmentedControl;
}
} // namespace tandivo

namespace tandivo::cash {

class CashImportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashImportScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> startImport();
    QCoro::Task<> undo(json::bj::object upload);

private:
    void showPage();
    // Each upload's Undo is disabled from its press until the undo ended.
    void showUndoing();
    QCoro::Task<> undoOnce(json::bj::object upload);

    AppScope &m_scope;
    QList<CashBook> m_books;
    json::bj::array m_uploads;
    std::optional<QString> m_defaultBookName;
    bool m_dayFirst = true;
    bool m_loadedOnce = false;
    std::set<QString> m_undoing; // the batches asked about or being undone
    std::map<QString, ActionKey> m_undoKeys;

    ui::LoadStack *m_pages = nullptr;
    QWidget *m_page = nullptr;
    QComboBox *m_book = nullptr;
    ui::SegmentedControl *m_order = nullptr;
    QVBoxLayout *m_uploadList = nullptr;
    QWidget *m_uploadsHeading = nullptr;
};

} // namespace tandivo::cash
