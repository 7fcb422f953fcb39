/*
 * Edits one diary entry and hands the fields to the service on confirm. The date is held in three
 * parts: the text as received, the day the button shows and the day picked in this dialog. Opening
 * an entry fills the first two, pick() sets the last two, and the clear button empties all three.
 * showDate() has to run after each such change, since it alone updates the date button and the
 * clear button.
 */
#include "features/diary/entries/diary_entry_dialog.h"

#include "core/async.h"
#include "shared/day_picker.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tandivo::diary {

namespace {

// The parameters are values so that the coroutine's frame keeps the service copy alive while save
// is awaited.
QCoro::Task<> saved(DiaryService service, DiaryEntryDraft draft, std::optional<QString> id)
{
    QCoro::Task<> saving = service.save(std::move(draft), std::move(id));
    co_await std::move(saving);
}

} // namespace

DiaryEntryDialog::DiaryEntryDialog(QWidget *parent, DiaryService service, std::optional<DiaryEntry> entry,
                                   QDate today)
    : DialogFrame(parent, {.objectName = QStringLiteral("diaryEntryDialog"),
                           .title = entry ? tr("Edit Entry") : tr("New Diary Entry")}),
      m_service(service), m_today(today),
      m_title(new ui::FormField(QStringLiteral("entryTitle"), tr("Title / task"), this)),
      m_notes(new QPlainTextEdit(this)),
      m_date(ui::button(ui::ButtonRole::outlined, QStringLiteral("entryDate"), QString(), this,
                        Glyph::calendarToday)),
      m_clearDate(ui::button(ui::ButtonRole::text, QStringLiteral("clearEntryDate"), tr("Clear"), this,
                             Glyph::clear)),
      m_priority(ui::comboBox(QStringLiteral("entryPriority")))
{
    body()->addWidget(m_title);
    m_notes->setObjectName(QStringLiteral("entryNotes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    body()->addWidget(new ui::FormField(m_notes, QStringLiteral("entryNotesField"), tr("Notes (optional)"), this));
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(8);
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_clearDate);
    dateRow->addStretch(1);
    body()->addLayout(dateRow);
    m_priority->addItem(tr("Low"), QStringLiteral("low"));
    m_priority->addItem(tr("Normal"), QStringLiteral("normal"));
    m_priority->addItem(tr("High"), QStringLiteral("high"));
    body()->addWidget(new ui::FormField(m_priority, QStringLiteral("entryPriorityField"), tr("Priority"), this));

    // The picked day stays empty here, which is how draft() tells an untouched date from a newly
    // chosen one.
    if (entry) {
        m_id = entry->id;
        m_title->edit()->setText(entry->title);
        m_notes->setPlainText(entry->notes);
        m_keptDateText = entry->dateText;
        // The received text is kept even if it came without a day. The button then reads "No
        // date", while the entry still gets its text back on saving.
        if (entry->date)
            m_shownDay = entry->date->date();
        ui::selectData(m_priority, knownPriority(entry->priority));
    } else {
        // Without a choice by the user a new entry is saved as normal.
        ui::selectData(m_priority, QStringLiteral("normal"));
    }
    showDate();

    connect(m_date, &QPushButton::clicked, this, [this] { startDetached(pick()); });
    // All three parts go: a kept text left behind would still be sent with the draft. The focus
    // moves on because showDate() hides the button that was just clicked.
    connect(m_clearDate, &QPushButton::clicked, this, [this] {
        m_keptDateText.reset();
        m_pickedDay.reset();
        m_shownDay.reset();
        showDate();
        m_date->setFocus();
    });
    addDismissButton(QStringLiteral("cancelEntry"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveEntry"), tr("Save"));
    // A title of blanks: nothing is saved and the dialog stays.
    setConfirmCheck([this] { return !m_title->edit()->text().trimmed().isEmpty(); });
    // The fields are read when the action runs, so a repeated save sends the latest input.
    setConfirmAction([this] { return saved(m_service, draft(), m_id); });
    QLineEdit *first = m_title->edit();
    QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

// After a pick on an entry that had a date, the draft carries both the picked day and the old
// text, as pick() leaves the text alone.
DiaryEntryDraft DiaryEntryDialog::draft() const
{
    DiaryEntryDraft d;
    d.title = m_title->edit()->text();
    d.notes = m_notes->toPlainText();
    d.pickedDay = m_pickedDay;
    d.keptDateText = m_keptDateText;
    d.priority = m_priority->currentData().toString();
    return d;
}

void DiaryEntryDialog::showDate()
{
    // The locale is fixed so that the month name is English on every system, as in "5 Mar 2030".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    m_date->setText(m_shownDay ? english.toString(*m_shownDay, QStringLiteral("d MMM yyyy")) : tr("No date"));
    // Also shown for a kept text without a day, as otherwise such a date could not be removed.
    m_clearDate->setVisible(m_shownDay.has_value() || m_keptDateText.has_value());
}

QCoro::Task<> DiaryEntryDialog::pick()
{
    QPointer<DiaryEntryDialog> self(this);
    // The range goes from the start of last year to the first day of the fifth year ahead: with
    // today in 2030, from 1 January 2029 to 1 January 2035.
    const QDate first(m_today.year() - 1, 1, 1);
    const QDate last(m_today.year() + 5, 1, 1);
    QCoro::Task<std::optional<QDate>> picking =
        pickDay(this, tr("Date"), m_shownDay.value_or(m_today), first, last);
    const std::optional<QDate> day = co_await std::move(picking);
    // The dialog may be gone once the picker returns, so it is tested before any member is used. A
    // cancelled picker leaves the date as it was.
    if (!self || !day)
        co_return;
    m_pickedDay = day;
    m_shownDay = day;
    showDate();
}

} // namespace tandivo::diary
