#pragma once

// The sheet in which one entry of a cash book is written: money in, money
// out or a move to another book, a change to an entry, or the correction
// of an expense. A new entry is posted under a client UUID made when the
// user saves, and waits in the outbox as "cash_entry" when no answer comes.
// Edits, corrections and deletions need the line and carry their own UUID,
// reused when the same action is tried again. A failure shows under the
// form and keeps what was typed.

#include "services/cash/cash_records.h"
#include "services/sync/action_key.h"

#include "shared/bottom_sheet.h"

#include <QCoro/QCoroTask>

#include <QDateTime>

#include <optional>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tandivo {
class AppScope;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class FormField;
enum class Tone;
} // namespace tandivo::ui

namespace tandivo::cash {

struct EntrySheetArgs
{
    CashBook book;
    QList<CashBook> books; // the choices of a move
    QString type;          // "IN", "OUT" or "TRANSFER"; the entry's own type for a change
    std::optional<CashEntry> entry;
    bool correcting = false;
};

class CashEntrySheet : public BottomSheet
{
    Q_OBJECT
public:
    CashEntrySheet(QWidget *context, AppScope &scope, EntrySheetArgs args);
    ~CashEntrySheet() override;

    QCoro::Task<> loadCategories();

Q_SIGNALS:
    // A new entry got no answer and waits in the outbox.
    void queued();

private:
    QWidget *buildAmount();
    QLayout *buildDateAndMode();
    QWidget *buildTargetBook();
    void buildCategories(QVBoxLayout *column);
    void buildDetails(QVBoxLayout *column);
    QLayout *buildActions(ui::Tone tone);

    QCoro::Task<> save();
    QCoro::Task<> remove();
    QCoro::Task<> createCategory(bool sub);
    QCoro::Task<> pickDate();
    void showDate();
    void showCategories();
    void setBusy(bool busy);
    void showError(const std::optional<QString> &text);

    AppScope &m_scope;
    EntrySheetArgs m_args;
    std::optional<QDateTime> m_date;
    QString m_initialAmount;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_subCategoryId;
    std::optional<QString> m_targetBookId;
    QList<CashCategory> m_categories;
    bool m_busy = false;
    ActionKey m_saveKey;
    ActionKey m_deleteKey;
    // The reason of a correction whose answer was lost, shown locked on the retry.
    std::optional<QString> m_keptReason;

    QLineEdit *m_amount;
    QPushButton *m_dateButton;
    QComboBox *m_mode;
    QComboBox *m_target = nullptr;
    QProgressBar *m_categoriesLoading = nullptr;
    SearchPickerField *m_category = nullptr;
    QWidget *m_subBlock = nullptr;
    SearchPickerField *m_subCategory = nullptr;
    QLineEdit *m_party;
    QLineEdit *m_note;
    QLineEdit *m_reference;
    QLabel *m_error;
    QPushButton *m_delete = nullptr;
    ui::BusyButton *m_save;
};

// Opens the sheet over `context`'s window and waits: true when it saved or
// deleted something. A queued new entry says so in a snack bar.
QCoro::Task<bool> runEntrySheet(QWidget *context, AppScope &scope, EntrySheetArgs args);

} // namespace tandivo::cash
