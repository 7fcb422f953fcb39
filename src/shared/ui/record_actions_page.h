#pragma once

// A list of records with actions on the chosen one: the record list, and
// under it a row with the actions on the chosen record at the left and the
// button that adds at the right. A double click or Enter runs the opening
// action, the Delete key the removing one. An action that ends a record asks
// first (confirmAndRun); while it runs, the actions on records stay disabled
// whichever row is chosen meanwhile, so one press sends one request, and the
// list loads again when it succeeded. Retry loads again too.
//
//     OffersScreen::OffersScreen(AppScope &scope, QWidget *parent)
//         : RecordActionsPage(QStringLiteral("offersScreen"), parent)
//     {
//         m_model = new ui::RecordModel<Offer>({...}, this);
//         setList(QStringLiteral("offersList"), m_model);
//         list()->setEmptyState(Glyph::localOffer, tr("No offers yet"));
//         addAction({.button = change, .run = [this](int row) { edit(m_model->at(row)); },
//                    .key = ui::ActionKey::open});
//         addAction({.button = stop, .applies = [this](int row) { return !m_model->at(row).stopped; },
//                    .run = [this](int row) { startDetached(stop(m_model->at(row))); },
//                    .key = ui::ActionKey::remove});
//         setAddButton(add);
//         setLoader([this] { return load(); });
//     }
//     QCoro::Task<> OffersScreen::stop(Offer offer)
//     {
//         return confirmAndRun({.title = tr("Stop this offer?"), ..., .destructive = true},
//                              [service = m_service, id = offer.id]() mutable { return service.stop(id); });
//     }

#include "shared/ui/confirm_dialog.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tandivo::ui {

class RecordListView;
class RecordTableModel;

// The key that runs an action besides its button.
enum class ActionKey {
    none,
    open,   // double click, Enter
    remove, // the Delete key
};

struct RecordAction
{
    QPushButton *button = nullptr;
    // Whether it applies to the record of the model row; always when not set.
    std::function<bool(int row)> applies;
    std::function<void(int row)> run;
    ActionKey key = ActionKey::none;
};

class RecordActionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit RecordActionsPage(const QString &objectName, QWidget *parent = nullptr);

    // The list under what the page already holds, showing `model` (kept by the caller).
    void setList(const QString &listName, RecordTableModel *model);
    RecordListView *list() const { return m_list; }
    // The page's column: rows put before setList() stand above the list.
    QVBoxLayout *column() const { return m_column; }

    void addAction(RecordAction action);
    void setAddButton(QPushButton *add);
    // What Retry and a finished action run.
    void setLoader(std::function<QCoro::Task<>()> load);

    // The model row of the chosen record; none when no row is chosen.
    std::optional<int> chosenRow() const;
    bool isActing() const { return m_acting; }
    void updateActions();

    // Asks `question`; on yes runs `act` with the record actions disabled and
    // loads the list again when it succeeded (a failure goes to the snack bar).
    QCoro::Task<> confirmAndRun(Question question, std::function<QCoro::Task<>()> act);
    // The same without asking, for what is put back as easily as it goes.
    QCoro::Task<> runAndReload(std::function<QCoro::Task<>()> act);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runKeyed(ActionKey key);
    void reload();
    // Each column but the last as wide as its widest text in the rows in view.
    void fitColumns();

    QVBoxLayout *m_column;
    QHBoxLayout *m_actionRow = nullptr;
    RecordListView *m_list = nullptr;
    RecordTableModel *m_model = nullptr;
    QList<RecordAction> m_actions;
    std::function<QCoro::Task<>()> m_load;
    bool m_acting = false;
};

} // namespace tandivo::ui
