#pragma once

// What the two tabs of the pricing manager share: the service's records in a
// list, the actions on the chosen one beside the one that adds, and the
// question before an action that ends a record. While such an action runs,
// the actions on records stay disabled whichever row is chosen meanwhile, so
// that one press sends one request.

#include "shared/ui/confirm_dialog.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
namespace ui {
class RecordListView;
} // namespace ui
} // namespace tandivo

namespace tandivo::pricing {

// A button that acts on the chosen record, given by its row in the tab's model.
struct RecordAction
{
    QPushButton *button = nullptr;
    // Whether it applies to the record in `row`; always when not set.
    std::function<bool(int row)> applies;
    std::function<void(int row)> run;
};

class RecordTab : public QWidget
{
    Q_OBJECT
public:
    virtual QCoro::Task<> load() = 0;

protected:
    RecordTab(AppScope &scope, const QString &objectName, QWidget *parent);

    // The list of `model` (the tab's RecordModel of its records) under what
    // the tab already shows; Retry loads again.
    void addList(const QString &listName, ui::RecordTableModel *model);
    // The row under the list: the actions on the chosen record, then `add`.
    void addActions(QList<RecordAction> actions, QPushButton *add);

    // Ends a load started with `ticket`: false when a newer one overtook it
    // or it failed (the list shows the failure then).
    bool loadEnded(int ticket, const std::exception_ptr &failed);

    // The model's row of the chosen record.
    std::optional<int> selectedRow() const;
    void updateActions();
    QString currency() const;

    // Asks `question`; on yes runs `act` with the record actions disabled and
    // loads the list again when it succeeded.
    QCoro::Task<> confirmAndRun(ui::Question question, std::function<QCoro::Task<>()> act);

    AppScope &m_scope;
    QVBoxLayout *m_layout;
    ui::RecordTableModel *m_model = nullptr;
    ui::RecordListView *m_list = nullptr;

private:
    QList<RecordAction> m_actions;
    bool m_acting = false;
};

} // namespace tandivo::pricing
