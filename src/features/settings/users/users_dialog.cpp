/*
 * Builds the form for one user and turns it into the body sent to the service. A UserDraft holds
 * the starting values and takes position and branch choices as they are made, while texts and
 * switches stay in their widgets until sentBody() merges them into a copy. The position also
 * decides which rights and limits are shown. The draft therefore has to be filled before the build
 * methods run, and the fields have to exist before the position is applied.
 */
#include "features/settings/users/users_dialog.h"

#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::settings {

UsersDialog::UsersDialog(QWidget *parent, UsersService service, QList<PositionOption> options,
                         QList<Branch> branches, std::optional<AppUser> user)
    : DialogFrame(parent, {.objectName = QStringLiteral("usersDialog"),
                           .title = user ? tr("Edit User") : tr("New User"),
                           .width = ui::DialogWidth::regular}),
      m_service(service), m_options(std::move(options))
{
    const int start = startingOption(m_options, user);
    m_draft = UserDraft::of(m_options.value(start), user);
    if (user)
        m_id = user->id;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    // Added one by one: the rows made without a parent join the tab order
    // where they are added.
    buildIdentity(content, column);
    buildPosition(content, column, start);
    buildRights(column);
    buildCap(content, column);
    buildBranch(content, column, branches);
    // A new user gets no such switch, which is why sentBody() tests m_active before reading it.
    if (m_draft.editing)
        buildActive(column);
    column->addStretch(1);
    // Comes after all rows are in place, because the height is worked out from the size hint of
    // the content.
    buildScroll(parent, content);

    // activated is emitted for a choice made by the user, not for an index set by code, so filling
    // the box does not reset any rights.
    connect(m_positions, &QComboBox::activated, this, &UsersDialog::choose);
    choose(start);
    // The entry it starts on shows; the rights stay as the user has them.
    m_draft = UserDraft::of(m_options.value(start), user);
    // choose() has just set this switch to the position's default. For a user whose printing right
    // is off in a position that normally has it, this line turns the switch off again.
    m_print->setChecked(m_draft.canPrintOrders);
    updateShown();

    buildButtons();
    QTimer::singleShot(0, m_name->edit(), [name = m_name->edit()] { name->setFocus(); });
}

void UsersDialog::buildIdentity(QWidget *content, QVBoxLayout *column)
{
    m_name = new ui::FormField(QStringLiteral("userName"), tr("Name"), content);
    m_name->setRequired(tr("Required"));
    m_name->edit()->setText(m_draft.name);

    m_email = new ui::FormField(QStringLiteral("userEmail"), tr("Email"), content);
    m_email->setRequired(tr("Enter a valid email"));
    m_email->addRule([](const QString &v) -> std::optional<QString> {
        if (!v.contains(QLatin1Char('@')))
            return tr("Enter a valid email");
        return std::nullopt;
    });
    m_email->edit()->setText(m_draft.email);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    const bool editing = m_draft.editing;
    m_password = new ui::FormField(
        QStringLiteral("userPassword"),
        editing ? tr("New password (leave blank to keep)") : tr("Password * (min 6)"), content);
    QLineEdit *password = m_password->edit();
    password->setEchoMode(QLineEdit::Password);
    // Never offered to an input method's memory or a screen reader's echo.
    password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The rule reads the field itself instead of the value it is given.
    m_password->addRule([password, editing](const QString &) -> std::optional<QString> {
        // Untrimmed: spaces count.
        const qsizetype length = password->text().size();
        // When editing, 0 characters pass and keep the old password, 3 fail and 6 pass. For a new
        // user 0 fails as well.
        if ((editing && length > 0 && length < 6) || (!editing && length < 6))
            return tr("Min 6 characters");
        return std::nullopt;
    });
    ui::VBox{m_name, m_email, m_password}.fill(column);
}

void UsersDialog::buildPosition(QWidget *content, QVBoxLayout *column, int start)
{
    m_positions = ui::comboBox(QStringLiteral("userPosition"));
    // Entries are added in the order of m_options, and choose() uses the box's index directly on
    // that list, so the two must stay in step.
    for (const PositionOption &o : m_options)
        m_positions->addItem(o.label);
    m_positions->setCurrentIndex(start);
    m_position =
        new ui::FormField(m_positions, QStringLiteral("userPosition"), tr("Role / position"), content);
    column->addWidget(m_position);
}

void UsersDialog::buildRights(QVBoxLayout *column)
{
    m_print = ui::switchRow(tr("Can complete & print orders"), QStringLiteral("userCanPrint"));
    // The row with its note is kept as well as the switch, because updateShown() hides both
    // together.
    m_printRow = switchWithNote(
        m_print, tr("Off = takes orders / sends to kitchen only; can't see held orders or take payment"));
    m_refund = ui::switchRow(tr("Can refund & correct"), QStringLiteral("userCanRefund"));
    m_refundRow = switchWithNote(m_refund, tr("Off = refunds and corrections need someone else"));
    m_stock = ui::switchRow(tr("Can adjust stock"), QStringLiteral("userCanAdjustStock"));
    m_stockRow = switchWithNote(m_stock, tr("Off = no stock corrections or waste entries"));
    ui::VBox{m_printRow, m_refundRow, m_stockRow}.fill(column);
    m_print->setChecked(m_draft.canPrintOrders);
    m_refund->setChecked(m_draft.canRefund);
    m_stock->setChecked(m_draft.canAdjustStock);
}

void UsersDialog::buildCap(QWidget *content, QVBoxLayout *column)
{
    m_cap = new ui::FormField(QStringLiteral("userMaxDiscount"), tr("Deepest discount allowed (%)"), content);
    m_cap->setHelper(tr("Empty = no limit. The server refuses a sale above it."));
    m_cap->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_cap->edit()->setText(discountCapText(m_draft.maxDiscountPct));
    // The same parser serves this rule and sentBody(), so a text accepted here is read the same
    // way when it is sent.
    m_cap->addRule([](const QString &v) { return readDiscountCap(v).error; });
    column->addWidget(m_cap);
}

void UsersDialog::buildBranch(QWidget *content, QVBoxLayout *column, const QList<Branch> &branches)
{
    // Without branches there is no box, and the branch id already in the draft is sent unchanged.
    if (branches.isEmpty())
        return;
    m_branch = ui::comboBox(QStringLiteral("userBranch"));
    m_branch->addItem(tr("Any"), QString());
    for (const Branch &b : branches)
        m_branch->addItem(b.name, b.id);
    // A stored branch that is not among those loaded shows as "Any" and
    // is still sent until another is chosen.
    ui::selectData(m_branch, m_draft.branchId.value_or(QString()));
    if (m_branch->currentIndex() < 0)
        m_branch->setCurrentIndex(0);
    column->addWidget(new ui::FormField(m_branch, QStringLiteral("userBranch"),
                                        tr("Assigned location (optional)"), content));
    connect(m_branch, &QComboBox::activated, this, [this](int index) {
        const QString id = m_branch->itemData(index).toString();
        // "Any" carries an empty id, which becomes no branch at all in the draft.
        m_draft.branchId = id.isEmpty() ? std::nullopt : std::optional(id);
    });
}

void UsersDialog::buildActive(QVBoxLayout *column)
{
    m_active = ui::switchRow(tr("Active"), QStringLiteral("userActive"));
    m_active->setChecked(m_draft.active);
    column->addWidget(switchWithNote(m_active, tr("Turn off to block sign-in")));
}

void UsersDialog::buildScroll(QWidget *parent, QWidget *content)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("userFields"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(content);
    // As tall as the window allows, up to every field at once.
    const int room = parent && parent->window() ? parent->window()->height() - 220 : 480;
    // With a window 800 high the room is 580: content of 700 gets 580 and scrolls, content of 400
    // gets 400. A window 500 high leaves 280, which is raised to 320.
    m_scroll->setMinimumHeight(std::max(320, std::min(room, content->sizeHint().height())));
    body()->addWidget(m_scroll);
}

void UsersDialog::buildButtons()
{
    addDismissButton(QStringLiteral("cancelUser"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveUser"), tr("Save"));
    setConfirmCheck([this] { return validate(); });
    // The body is built when the save runs, not when the dialog is set up, so it holds what the
    // fields contain at that moment.
    setConfirmAction([this] { return m_service.save(m_id, sentBody()); }, ui::OnFailure::snackBar());
}

// Returns a row without a parent; the layout it is added to gives it one.
QWidget *UsersDialog::switchWithNote(QCheckBox *box, const QString &note)
{
    auto *row = new QWidget;
    auto *c = new QVBoxLayout(row);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    c->addWidget(box);
    c->addWidget(ui::wrappedLabel(note, ui::TextRole::helper, row));
    return row;
}

// Applies a position to the draft and the form. An index out of range, such as the -1 of an empty
// selection, falls back to the first option, so m_options must hold at least one. Of the switches
// only printing is set again here; refund and stock keep what they show.
void UsersDialog::choose(int option)
{
    if (option < 0 || option >= m_options.size())
        option = 0;
    const PositionOption &o = m_options.at(option);
    m_draft.choose(o);
    m_print->setChecked(o.canPrintOrders);
    m_position->setHelper(o.description);
    updateShown();
}

// Reads only the draft, so it has to run again whenever the draft's position changes or the draft
// is replaced.
void UsersDialog::updateShown()
{
    const bool admin = m_draft.isAdmin();
    m_printRow->setVisible(!admin && !m_draft.isCleaner());
    m_refundRow->setVisible(!admin);
    m_stockRow->setVisible(!admin);
    m_cap->setVisible(!admin);
    // Clears an error left from an earlier check, so it does not reappear if another position
    // shows the field again.
    if (admin)
        m_cap->setError(std::nullopt);
}

bool UsersDialog::validate()
{
    ui::FormField *first = nullptr;
    for (ui::FormField *field : {m_name, m_email, m_password, m_cap}) {
        // validate() is called before first is tested, so each shown field displays its own error
        // instead of stopping at the first bad one. Hidden fields are skipped, since the user
        // could not correct them.
        if (!field->isHidden() && !field->validate() && !first)
            first = field;
    }
    if (!first)
        return true;
    // The first field that blocks the save comes into view.
    m_scroll->ensureWidgetVisible(first);
    first->input()->setFocus();
    return false;
}

// Works on a copy, so a refused save leaves the draft as it was. Position and branch need no
// reading here because their handlers already wrote them to the draft.
boost::json::object UsersDialog::sentBody() const
{
    UserDraft d = m_draft;
    d.name = m_name->edit()->text();
    d.email = m_email->edit()->text();
    d.password = m_password->edit()->text();
    d.canPrintOrders = m_print->isChecked();
    d.canRefund = m_refund->isChecked();
    d.canAdjustStock = m_stock->isChecked();
    d.maxDiscountPct = readDiscountCap(m_cap->edit()->text()).value;
    if (m_active)
        d.active = m_active->isChecked();
    return d.toJson();
}

} // namespace tandivo::settings
