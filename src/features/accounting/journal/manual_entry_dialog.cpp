/*
 * Lets the user write a journal entry line by line and post it once it holds together. Edits go
 * through the column callbacks into the line model, whose change signal runs refresh; that works
 * out the totals anew and derives the balance text, the hint and the state of the confirm button
 * from them. Confirming runs refresh once more, then the check, and only then post, which sends
 * the draft under the dialog's key. The widgets must exist before the first refresh, since it
 * writes to them.
 */
#include "features/accounting/journal/manual_entry_dialog.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/line_table.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tandivo::accounting {

namespace {

constexpr int kManualLinesAtStart = 2;

// Debit and credit share this one description; the member pointer says which side of the line the
// cell reads and writes. Passing &ManualLine::debit, for example, leaves the credit of the same
// line untouched.
ui::LineColumn<ManualLine> amountColumn(const QString &title, const QString &name,
                                        std::optional<double> ManualLine::*side)
{
    return {.title = title,
            .kind = ui::CellKind::money,
            .name = name,
            .number = [side](const ManualLine &l) { return l.*side; },
            // Text that does not read, or has a third decimal, counts as nothing and blocks the post.
            .write = [side](ManualLine &l,
                            const ui::CellInput &in) { l.*side = in.readable ? in.value : std::nullopt; },
            .check = [](const QString &typed) { return centsProblem(typed); },
            .allowNegative = true,
            .takesUnreadable = true,
            .width = 130};
}

} // namespace

ManualEntryDialog::ManualEntryDialog(QWidget *parent, AccountingService books, ActionKey key,
                                     QList<Account> accounts, QString currency)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("manualEntryDialog"),
                               .title = tr("New Journal Entry"),
                               .width = ui::DialogWidth::wide,
                               .growsWithContent = true}),
      m_books(books), m_key(std::move(key)), m_accounts(std::move(accounts)), m_currency(std::move(currency))
{
    auto *memo = new ui::FormField(QStringLiteral("entryMemo"), tr("Description"), this);
    m_memo = memo->edit();
    body()->addWidget(memo);

    m_lines = new ui::LineModel<ManualLine>(
        {{.title = tr("Account"),
          .kind = ui::CellKind::product,
          .name = QStringLiteral("lineAccount"),
          .text =
              [this](const ManualLine &l) {
                  // A line holds only the account's code, so the name is looked up each time. A
                  // line without a code, or with one that is not in the list, shows an empty cell.
                  const std::optional<Account> a = l.code ? accountOfCode(m_accounts, *l.code) : std::nullopt;
                  return a ? a->codeAndName() : QString();
              },
          .stretch = 5,
          .pickerHint = tr("Type an account's code or name"),
          .bindPicker =
              [this](SearchPickerField &picker, int row) {
                  // The model is reached through the dialog when the callback runs, because
                  // m_lines has no value yet while these columns are being built.
                  const ManualLine &line = m_lines->line(row);
                  const std::optional<Account> current =
                      line.code ? accountOfCode(m_accounts, *line.code) : std::nullopt;
                  picker.setOptions<Account>(m_accounts, current,
                                             {.labelOf = [](const Account &a) { return a.codeAndName(); },
                                              .onChanged =
                                                  [this, row](std::optional<Account> a) {
                                                      // The callback remembers a row number, not a line,
                                                      // so it first makes sure the row still exists: the
                                                      // list may have become shorter since the picker was
                                                      // bound.
                                                      if (row < m_lines->lineCount())
                                                          m_lines->changeLine(row, [&a](ManualLine &l) {
                                                              // Clearing the picker clears the code too, so the
                                                              // line goes back to having no account.
                                                              l.code = a ? std::optional<QString>(a->code)
                                                                         : std::nullopt;
                                                          });
                                                  }});
              }},
         amountColumn(tr("Debit"), QStringLiteral("lineDebit"), &ManualLine::debit),
         amountColumn(tr("Credit"), QStringLiteral("lineCredit"), &ManualLine::credit)},
        this);
    m_table = new ui::LineTable(m_lines, QStringLiteral("manualLines"), this);
    m_table->setMinimumSize(520, 200);
    body()->addWidget(m_table, 1);

    QPushButton *add =
        ui::button(ui::ButtonRole::text, QStringLiteral("addLine"), tr("Add line"), this, Glyph::add);
    connect(add, &QPushButton::clicked, this, &ManualEntryDialog::addLine);
    body()->addWidget(add, 0, Qt::AlignLeft);

    auto *totals = new QHBoxLayout;
    m_totalsText = ui::label(QString(), ui::TextRole::caption, this, QStringLiteral("manualTotals"));
    totals->addWidget(m_totalsText, 1);
    m_balance = ui::label(QString(), ui::TextRole::caption, this, QStringLiteral("manualBalance"));
    totals->addWidget(m_balance);
    body()->addLayout(totals);
    m_hint = ui::wrappedLabel(QString(), ui::TextRole::error, this, QStringLiteral("manualHint"));
    body()->addWidget(m_hint);

    addDismissButton(QStringLiteral("cancelEntry"), tr("Cancel"));
    addConfirmButton(QStringLiteral("postEntry"), tr("Post"));
    // The order matters: refresh brings m_totals up to date with the lines, then a cell with a
    // problem is revealed and stops the post, and only then do the totals decide.
    setConfirmCheck([this] {
        refresh();
        if (m_table->revealProblem())
            return false;
        return m_totals.postable();
    });
    setConfirmAction([this] { return post(); });
    ui::tellKeptOnClose(this, m_key);
    // Connected after the labels and the confirm button are made, which refresh uses, and before
    // the starting lines are set, so a change they announce already reaches it.
    connect(m_lines, &ui::LineTableModel::linesChanged, this, &ManualEntryDialog::refresh);

    QList<ManualLine> start;
    for (int i = 0; i < kManualLinesAtStart; ++i)
        start.append(ManualLine{});
    m_lines->setLines(std::move(start));
    m_memo->setFocus();
}

ManualEntryDraft ManualEntryDialog::draft() const
{
    return {m_memo->text(), m_lines->lines()};
}

void ManualEntryDialog::addLine()
{
    m_lines->appendLine();
    // The new line is the last one, so its row is the count less one: after the two starting lines
    // it is row 2. Column 0 is the account, where filling in a line begins.
    m_table->setCurrentIndex(m_lines->index(m_lines->lineCount() - 1, 0));
    m_table->setFocus();
}

// Everything shown below the table is derived here from the lines alone, so it can be called at
// any time and as often as needed.
void ManualEntryDialog::refresh()
{
    m_totals = manualTotals(m_lines->lines());
    m_totalsText->setText(manualTotalsText(m_currency, m_totals));
    m_balance->setText(m_totals.balanced ? tr("Balanced") : tr("Not balanced"));
    ui::setTextRole(m_balance, m_totals.balanced ? ui::TextRole::success : ui::TextRole::error);
    std::optional<QString> hint;
    if (const std::optional<ui::LineTableModel::CellProblem> problem = m_lines->firstProblem())
        hint = tr("Line %1: %2").arg(problem->row + 1).arg(problem->message);
    else if (m_totals.accountMissing)
        hint = tr("Choose an account for each line with an amount");
    ui::showText(m_hint, hint);
    // Postable totals are not enough. An amount that does not read is stored as none, so 50 debit,
    // 50 credit and a third, unreadable amount could still balance; the hint keeps the button off.
    confirmButton()->setEnabled(m_totals.postable() && !hint);
}

QCoro::Task<> ManualEntryDialog::post()
{
    // The draft and the key are copied into locals, which live in the coroutine until the awaited
    // call ends, so typing meanwhile does not alter the entry being sent. m_key itself stays as it
    // was, and a further try from this dialog uses the same key.
    const ManualEntryDraft entry = draft();
    ActionKey key = m_key;
    co_await m_books.postManualEntry(entry, key);
}

} // namespace tandivo::accounting
