/*
 * Offers two ways to change an entry and hands the chosen one back to a waiting coroutine. A
 * button stores its choice and accepts the sheet; the finished signal then copies that choice out
 * before the coroutine goes on.
 */
#include "features/cash/edit_or_correct_sheet.h"

#include "platform/finished_or_gone.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::cash {

namespace {

// Each choice takes two grid rows, the button and its explanation below: choice 0 uses rows 0 and
// 1, choice 1 uses rows 2 and 3.
void addChoice(QGridLayout *grid, int row, QPushButton *button, QWidget *line)
{
    grid->addWidget(button, row * 2, 0, Qt::AlignLeft);
    grid->addWidget(line, row * 2 + 1, 0);
}

} // namespace

EditOrCorrectSheet::EditOrCorrectSheet(QWidget *context) : BottomSheet(context)
{
    setObjectName(QStringLiteral("editOrCorrectSheet"));
    addDragHandle();
    auto *grid = new QGridLayout;
    grid->setContentsMargins(24, 8, 24, 24);
    grid->setVerticalSpacing(4);
    QPushButton *edit =
        ui::button(ui::ButtonRole::text, QStringLiteral("chooseEdit"), tr("Edit this entry"), this, Glyph::edit);
    QPushButton *correct =
        ui::button(ui::ButtonRole::text, QStringLiteral("chooseCorrect"), tr("Correct it"), this, Glyph::history);
    // Replaces the icon the button was made with by the same glyph in another colour, to set this
    // choice apart from a plain edit.
    correct->setIcon(icons::icon(Glyph::history, 20, ui::color(ui::ColorRole::occupied)));
    addChoice(grid, 0, edit,
              ui::wrappedLabel(tr("For a mistake you have just spotted. Changes it in place."), ui::TextRole::helper,
                               this));
    addChoice(grid, 1, correct,
              ui::wrappedLabel(tr("For one already counted. Cancels it and adds a corrected entry."),
                               ui::TextRole::helper, this));
    contentLayout()->addLayout(grid);
    connect(edit, &QPushButton::clicked, this, [this] {
        // Stored before accept(), because the finished handler reads it.
        m_choice = EntryChange::edit;
        accept();
    });
    connect(correct, &QPushButton::clicked, this, [this] {
        m_choice = EntryChange::correct;
        accept();
    });
    edit->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<EntryChange>> askEditOrCorrect(QWidget *context)
{
    auto *sheet = new EditOrCorrectSheet(context);
    QPointer<EditOrCorrectSheet> guard(sheet);
    std::optional<EntryChange> choice;
    // The choice is copied while the sheet is still alive, as it may be gone once the wait ends.
    // It is written into this coroutine's frame, which stays in place during the wait. A sheet
    // that is dismissed, or destroyed without finishing, leaves it empty.
    QObject::connect(sheet, &BottomSheet::finished, sheet, [sheet, &choice](int) { choice = sheet->choice(); });
    // The wait is set up before the sheet opens, so an early end is not missed.
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    co_await std::move(ended);
    co_return choice;
}

} // namespace tandivo::cash
