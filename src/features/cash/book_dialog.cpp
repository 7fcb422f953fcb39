/*
 * Runs the form that creates, edits or closes one cash book. The constructor fills the fields from
 * the book it is given, if there is one, and hands the frame a check and the save() coroutine for
 * the confirm button. Closing goes round that confirm path, so closeBook() looks after the busy
 * state and failures by itself. It leaves its message in m_closedText before accepting, which lets
 * a caller tell a close from a save.
 */
#include "features/cash/book_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "core/outcome.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/roles.h"

#include <QLineEdit>
#include <stdexcept>
#include <QPointer>
#include <QPushButton>

namespace tandivo::cash {

BookDialog::BookDialog(QWidget *parent, AppScope &scope, std::optional<CashBook> existing)
    : DialogFrame(parent, {.objectName = QStringLiteral("bookDialog"),
                           .title = existing ? tr("Edit book") : tr("New cash book")}),
      m_scope(scope), m_existing(std::move(existing)),
      m_name(new ui::FormField(QStringLiteral("bookNameField"), tr("Book name"))),
      m_purpose(new ui::FormField(QStringLiteral("bookPurposeField"), tr("What it's for (optional)"))),
      m_opening(new ui::FormField(QStringLiteral("openingCash"), tr("Cash already in this book")))
{
    m_name->setHint(tr("Shop float, Building project…"));
    m_opening->setHelper(tr("What you hold today, so the balance starts right"));
    m_opening->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (m_existing) {
        m_name->edit()->setText(m_existing->name);
        m_purpose->edit()->setText(m_existing->purpose.value_or(QString()));
        // The amount is a text from here on: save() passes the field on as openingText and nothing
        // in this dialog parses it.
        m_opening->edit()->setText(format::fixed(m_existing->openingBalance, 2));
    }
    body()->addWidget(m_name);
    body()->addWidget(m_purpose);
    body()->addWidget(m_opening);

    // Without an id there is nothing to name the book to the service by, so the button is left
    // out.
    if (m_existing && m_existing->id) {
        QPushButton *close = addButton(ui::ButtonRole::text, QStringLiteral("closeBook"), tr("Close book"));
        ui::setTone(close, ui::Tone::error);
        connect(close, &QPushButton::clicked, this, [this] { startDetached(closeBook()); });
    }
    addDismissButton(QStringLiteral("cancelBook"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveBook"), tr("Save"));
    setConfirmCheck([this] {
        if (!m_name->edit()->text().trimmed().isEmpty())
            return true;
        showFailure(tr("Give the book a name."));
        return false;
    });
    setConfirmAction([this] { return save(); });
    m_name->edit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> BookDialog::save()
{
    // A new book has no m_existing and passes. An existing one without an id must stop here: its
    // empty id would reach saveBook() looking just like a new book.
    if (m_existing && !m_existing->id)
        throw std::runtime_error("This book has no id and cannot be changed.");
    BookDraft book{.name = m_name->edit()->text(),
                   .purpose = m_purpose->edit()->text(),
                   .openingText = m_opening->edit()->text()};
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // The id in a local first: a conditional inside a co_await is a g++ 12 trap.
    std::optional<QString> id = m_existing ? m_existing->id : std::nullopt;
    co_await cash.saveBook(std::move(id), std::move(book));
}

QCoro::Task<> BookDialog::closeBook()
{
    // The button starts this coroutine directly, so a second click during the call ends here.
    if (isBusy() || !m_existing || !m_existing->id)
        co_return;
    setBusy(true);
    // The dialog can be destroyed while the call is pending, so no member is touched after the
    // wait until self is checked.
    QPointer<BookDialog> self(this);
    CashService cash(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<Closing> close = cash.closeBook(*m_existing->id);
    Outcome<Closing> closing = co_await outcomeOf(std::move(close));
    if (!self)
        co_return;
    // Cleared before the two ways out, so after a failure the dialog can be used again.
    setBusy(false);
    if (!closing) {
        showFailure(errorText(closing.error));
        co_return;
    }
    // Set before accept(), because the caller may read closedText() as soon as the dialog ends. An
    // archived book with 12 entries gives "Book closed. Its 12 entries are kept."
    m_closedText = closing.value->archived
                       ? tr("Book closed. Its %1 entries are kept.").arg(closing.value->entries)
                       : tr("Book deleted.");
    accept();
}

} // namespace tandivo::cash
