/*
 * Shows the state of the till on one of four stacked pages: loading, failed, no shift, or the open
 * shift with its movements. Data takes one path: load reads the shift and its movements, then
 * present stores the shift and picks the page. Opening, recording a movement and closing each run
 * a dialog and, when it is accepted, load again instead of patching the page. One flag, m_acting,
 * keeps these three from overlapping, and a load counter drops the answers of overtaken loads.
 * After each wait the coroutines check that the screen still exists before they use its members.
 */
#include "features/shifts/shift_screen.h"

#include "features/shifts/dialogs/close_till_dialog.h"
#include "features/shifts/dialogs/movement_dialog.h"
#include "features/shifts/dialogs/open_till_dialog.h"
#include "features/shifts/shift_summary_card.h"

#include "core/async.h"
#include "core/clock.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/shifts/shift_service.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::shifts {

namespace {

// An empty shift means none is open, a normal answer and not a failure; the movements are then
// empty too.
struct ShiftReading
{
    std::optional<Shift> shift;
    QList<DrawerMovement> movements;
};

// The two requests run one after the other because the second needs the id from the first. If
// either throws, the whole reading fails, so a shift is never shown without its movements having
// been read.
QCoro::Task<ShiftReading> readShift(ShiftService service)
{
    QCoro::Task<std::optional<Shift>> current = service.current();
    ShiftReading reading;
    reading.shift = co_await std::move(current);
    if (reading.shift) {
        QCoro::Task<QList<DrawerMovement>> listed = service.movements(reading.shift->id);
        reading.movements = co_await std::move(listed);
    }
    co_return reading;
}

// Equal stretches above and below keep the content in the middle. The stack owns the page, and the
// returned pointer serves to switch to it later.
QWidget *centredPage(QStackedWidget *pages, const QString &name, QWidget *content)
{
    auto *page = new QWidget(pages);
    page->setObjectName(name);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addStretch(1);
    pages->addWidget(page);
    return page;
}

} // namespace

ShiftScreen::ShiftScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("shiftScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Till shift"), this);
    bar->addBackButton();
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refreshShift"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);
    m_pages->setObjectName(QStringLiteral("shiftPages"));

    m_loading = centredPage(m_pages, QStringLiteral("shiftLoading"), new Spinner(40));
    // The holder stays in the stack for good, while the message inside it is replaced at each
    // failure. Its layout must exist from the start, as showFailure adds to it without a check.
    m_failedHolder = new QWidget(m_pages);
    m_failedHolder->setObjectName(QStringLiteral("shiftFailed"));
    new QVBoxLayout(m_failedHolder);
    m_pages->addWidget(m_failedHolder);

    auto *none =
        new EmptyState(Glyph::pointOfSale, tr("No shift open"),
                       tr("Open the till with the cash you start with, so it can be balanced at the end."),
                       tr("Open the till"), [this] { startDetached(open()); });
    none->setObjectName(QStringLiteral("noShiftState"));
    m_none = centredPage(m_pages, QStringLiteral("noShift"), none);

    m_pages->addWidget(buildOpenPage());

    // The first load comes last because it switches between the pages and fills the widgets made
    // above.
    startDetached(load());
}

QWidget *ShiftScreen::buildOpenPage()
{
    m_open = new QWidget(m_pages);
    m_open->setObjectName(QStringLiteral("shiftOpen"));
    auto *column = new QVBoxLayout(m_open);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    auto *inner = new QVBoxLayout;
    inner->setSpacing(12);
    m_summary = new ShiftSummaryCard(m_open);
    inner->addWidget(m_summary);
    inner->addLayout(buildMovementButtons());
    m_movementsHeading =
        ui::label(tr("Drawer movements"), ui::TextRole::title, m_open, QStringLiteral("movementsHeading"));
    inner->addWidget(m_movementsHeading);
    inner->addWidget(buildMovementList(), 1);
    QPushButton *close = ui::button(ui::ButtonRole::filled, QStringLiteral("countAndClose"),
                                    tr("Count and close the till"), m_open, Glyph::lock);
    // The explicit this is needed: inside this function the plain name close is the local button.
    // The method called is the screen's own coroutine, which hides QWidget::close, so the click
    // does not close the widget.
    connect(close, &QPushButton::clicked, this, [this] { startDetached(this->close()); });
    inner->addWidget(close);
    // Stretches of 1, 6 and 1 give the content about three quarters of the width, some 600 of 800
    // pixels, unless minimum sizes demand more.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(inner, 6);
    centred->addStretch(1);
    column->addLayout(centred, 1);
    return m_open;
}

QHBoxLayout *ShiftScreen::buildMovementButtons()
{
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    const struct
    {
        MovementType type;
        const char *name;
        QString label;
        QString prompt;
    } kinds[] = {{MovementType::payIn, "payIn", tr("Pay in"), tr("Cash into the drawer")},
                 {MovementType::payOut, "payOut", tr("Pay out"), tr("Cash out of the drawer")},
                 {MovementType::drop, "drop", tr("Drop"), tr("Move cash to the safe")}};
    for (const auto &kind : kinds) {
        QPushButton *button =
            ui::button(ui::ButtonRole::outlined, QString::fromLatin1(kind.name), kind.label, m_open);
        actions->addWidget(button, 1);
        // Type and prompt are captured by copy, since the array is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this,
                [this, type = kind.type, prompt = kind.prompt] { startDetached(movement(type, prompt)); });
    }
    return actions;
}

QWidget *ShiftScreen::buildMovementList()
{
    m_movements = new ui::RecordModel<DrawerMovement>(
        {{.title = QString(),
          .text =
              [](const DrawerMovement &m) { return m.isPayIn() ? QStringLiteral("↙") : QStringLiteral("↗"); },
          .tone =
              [](const DrawerMovement &m) {
                  return std::optional<ui::ColorRole>(m.isPayIn() ? ui::ColorRole::success
                                                                  : ui::ColorRole::error);
              }},
         {.title = tr("What for"), .text = [](const DrawerMovement &m) { return m.title(); }},
         {.title = tr("When"),
          .text =
              [this](const DrawerMovement &m) {
                  // A movement without a creation time shows the clock's current time instead of
                  // an empty cell.
                  return shiftMomentText(m.createdAt.value_or(m_scope.clock().now()));
              }},
         {.title = tr("Amount"),
          .kind = ui::ColumnKind::money,
          .number = [](const DrawerMovement &m) { return m.amount; }}},
        this);
    m_movementList = new ui::RecordListView(QStringLiteral("movementList"), m_open);
    m_movementList->setModel(m_movements);
    QHeaderView *header = m_movementList->table()->horizontalHeader();
    // The arrow column takes only the width it needs, and the reason column takes up the spare
    // width.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    return m_movementList;
}

QString ShiftScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

void ShiftScreen::showFailure(const QString &text)
{
    // Deleting the previous message also removes it from the layout, so failures in a row do not
    // pile up on the page.
    delete m_failed;
    m_failed = new EmptyState(
        Glyph::errorOutline, tr("Could not load"), text, tr("Retry"), [this] { startDetached(load()); },
        m_failedHolder);
    m_failedHolder->layout()->addWidget(m_failed);
    m_pages->setCurrentWidget(m_failedHolder);
}

void ShiftScreen::present(std::optional<Shift> shift, QList<DrawerMovement> movements)
{
    // Stored before anything else, because movement and close take the shift's id from here and
    // refuse to start when it is empty.
    m_shift = std::move(shift);
    if (!m_shift) {
        m_movements->setRecords({});
        m_pages->setCurrentWidget(m_none);
        // The button is found by its object name inside the empty state; if that name changes, the
        // focus simply stays where it was.
        if (auto *action = m_none->findChild<QPushButton *>(QStringLiteral("emptyStateAction")))
            action->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_summary->show(*m_shift, currency());
    m_movementList->setCurrency(currency());
    // Read before the list is moved into the model on the next line; afterwards it could look
    // empty and hide the movements.
    const bool any = !movements.isEmpty();
    m_movements->setRecords(std::move(movements));
    m_movementList->showRecords();
    m_movementsHeading->setVisible(any);
    m_movementList->setVisible(any);
    m_pages->setCurrentWidget(m_open);
}

QCoro::Task<> ShiftScreen::load()
{
    // Each load takes a new number. If load 3 starts while load 2 still waits, the answer of load
    // 2 is dropped below, whichever arrives first, so an older reading cannot replace a newer one.
    const int load = m_loads.next();
    m_pages->setCurrentWidget(m_loading);
    QCoro::Task<ShiftReading> reading = readShift(ShiftService(m_scope.api(), m_scope.syncEngine()));
    QPointer<ShiftScreen> self(this);
    auto failed = std::make_shared<std::optional<QString>>();
    // The handler only keeps the message. The page is switched after the checks below, so the
    // failure of an overtaken load does not cover a newer result.
    auto onFailure = ui::OnFailure::handle([failed](const ui::Failure &f) { *failed = f.message; });
    std::optional<ShiftReading> read = co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // The existence check must come first, as m_loads belongs to the screen.
    if (!self || !m_loads.isCurrent(load))
        co_return;
    if (!read) {
        // A reading can be missing without the handler having stored a message, in which case the
        // general text is shown.
        showFailure(failed->value_or(ui::genericFailureText()));
        co_return;
    }
    present(std::move(read->shift), std::move(read->movements));
}

QCoro::Task<> ShiftScreen::open()
{
    // A second click while a dialog of this screen is up ends here without effect.
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<ShiftScreen> self(this);
    auto *dialog = new OpenTillDialog(this, ShiftService(m_scope.api(), m_scope.syncEngine()), m_openKey);
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    // If the screen is gone, so is m_acting; otherwise the flag must be cleared whatever the
    // result, or no later action could start.
    if (!self)
        co_return;
    m_acting = false;
    // A dismissed dialog leaves the page as it was, without a new load.
    if (result == QDialog::Accepted) {
        QCoro::Task<> loading = load();
        co_await std::move(loading);
    }
}

// The prompt is taken by value because a coroutine's reference parameter could dangle once the
// caller has returned.
QCoro::Task<> ShiftScreen::movement(MovementType type, QString prompt)
{
    if (m_acting || !m_shift)
        co_return;
    m_acting = true;
    QPointer<ShiftScreen> self(this);
    // Each kind of movement has its own key, held by the screen and not by the dialog, so a pay in
    // never goes out under the key of a pay out. A new movement type would fall through to the
    // drop key.
    const ActionKey key = type == MovementType::payIn    ? m_payInKey
                          : type == MovementType::payOut ? m_payOutKey
                                                         : m_dropKey;
    auto *dialog = new MovementDialog(this, ShiftService(m_scope.api(), m_scope.syncEngine()), key,
                                      m_shift->id, type, prompt);
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    if (!self)
        co_return;
    m_acting = false;
    if (result == QDialog::Accepted) {
        QCoro::Task<> loading = load();
        co_await std::move(loading);
    }
}

QCoro::Task<> ShiftScreen::close()
{
    if (m_acting || !m_shift)
        co_return;
    m_acting = true;
    QPointer<ShiftScreen> self(this);
    // Read once before the wait, so the dialog and the final message name the same currency even
    // if the settings change meanwhile.
    const QString code = currency();
    std::optional<ShiftClosing> closed;
    {
        // The dialog has to be read after it has finished, so it runs through an object that still
        // gives access to it. The surrounding block ends that object before the next dialog is
        // made.
        ui::DialogRun<CloseTillDialog> closing(
            new CloseTillDialog(this, ShiftService(m_scope.api(), m_scope.syncEngine()), m_closeKey,
                                m_shift->id, m_shift->expected, code));
        const std::optional<int> result = co_await closing.run();
        if (!self)
            co_return;
        m_acting = false;
        // The dialog may be gone although the screen is not, so the pointer is checked before the
        // answer is read.
        if (result != QDialog::Accepted || !closing.get())
            co_return;
        // Copied out here because closing ends with this block.
        closed = closing->closing();
    }
    const double variance = closed.value_or(ShiftClosing{}).variance;
    // The screen behind shows the state after closing while the answer is read.
    startDetached(load());
    // Made only after the closing has succeeded; it just tells the variance and has no cancel
    // button. The action flag is already cleared by now.
    auto *told = new ui::DialogFrame(this, {.objectName = QStringLiteral("shiftClosedDialog"),
                                            .title = tr("Shift closed"),
                                            .width = ui::DialogWidth::narrow});
    told->body()->addWidget(ui::wrappedLabel(shiftVarianceText(code, variance), ui::TextRole::body, told,
                                             QStringLiteral("shiftClosedText")));
    told->addConfirmButton(QStringLiteral("shiftClosedOk"), tr("OK"));
    QCoro::Task<std::optional<int>> telling = ui::showDialog(told);
    // Nothing follows this wait, so no check for the screen is needed; one is required as soon as
    // code after it uses a member.
    co_await std::move(telling);
}

} // namespace tandivo::shifts
