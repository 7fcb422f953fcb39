#pragma once

// "New Diary Entry" / "Edit Entry": the title, notes, a date picked from the
// calendar (or none) and the priority, saved while the dialog stays open; it
// closes when saved and keeps what was typed on a failure. A title of blanks
// saves nothing. A date the user did not pick goes back as it was received.

#include "services/diary/diary_service.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <optional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::diary {

class DiaryEntryDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `entry`: the entry to edit; none for a new one. `today` starts the picker without a date.
    DiaryEntryDialog(QWidget *parent, DiaryService service, std::optional<DiaryEntry> entry, QDate today);

    DiaryEntryDraft draft() const;

private:
    QCoro::Task<> pick();
    void showDate();

    DiaryService m_service;
    std::optional<QString> m_id;
    QDate m_today;
    std::optional<QString> m_keptDateText;
    std::optional<QDate> m_shownDay; // the day the button shows: kept or picked
    std::optional<QDate> m_pickedDay;
    ui::FormField *m_title;
    QPlainTextEdit *m_notes;
    QPushButton *m_date;
    QPushButton *m_clearDate;
    QComboBox *m_priority;
};

} // namespace tandivo::diary
