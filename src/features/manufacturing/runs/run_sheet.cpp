/*
 * Shows one production run as a scrolling column of figures, with the actions its state allows
 * beneath, and sends the chosen action to the service. The constructor builds everything once from
 * its own run record, and the figures are not redrawn later. Buttons are made only where they
 * apply, so m_complete and m_cancel can be null and loops over them check for it. A press starts
 * act(), which locks the sheet through setBusy(), waits for the answer and closes the sheet on
 * success. After a failure the sheet is unlocked and stays open for another try.
 */
#include "features/manufacturing/runs/run_sheet.h"

#include "features/manufacturing/figures/production_text.h"

#include "core/async.h"
#include "services/manufacturing/production_figures.h"
#include "services/manufacturing/production_service.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/roles.h"
#include "shared/ui/stat_card.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::manufacturing {

namespace {

QFrame *sheetDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// "Flour (kg)", or the name alone.
QString inputName(const RunInput &input)
{
    // A missing name counts as empty text; the unit is still added when there is one.
    QString name = input.name.value_or(QString());
    if (input.unit)
        name += QStringLiteral(" (") + *input.unit + u')';
    return name;
}

} // namespace

RunSheet::RunSheet(QWidget *context, ProductionService production, ProductionRun run, QString currency,
                   ActionKey completeKey, ActionKey cancelKey)
    : BottomSheet(context), m_production(std::move(production)), m_run(std::move(run)),
      m_currency(std::move(currency)), m_completeKey(std::move(completeKey)),
      m_cancelKey(std::move(cancelKey))
{
    setObjectName(QStringLiteral("runSheet"));
    setHeightFactor(0.9);
    addDragHandle();
    QVBoxLayout *column = buildColumn();
    // The layout's parent widget is the body that buildColumn() made, and the labels and boxes
    // below are created on it.
    QWidget *body = column->parentWidget();
    addSummary(column, body);
    column->addWidget(sheetDivider(body));
    addInputs(column, body);
    column->addWidget(sheetDivider(body));
    addCosts(column, body);
    addOutcome(column, body);
    // Takes up spare height, so a short run keeps its figures at the top instead of spreading them
    // out.
    column->addStretch(1);
    // Added outside the scroll area, so the buttons stay in view however long the list of
    // materials is.
    contentLayout()->addLayout(buildActions());
    ui::tellKeptOnClose(this, [this] { return QList<ActionKey>{m_completeKey, m_cancelKey}; });
}

QString RunSheet::money(double amount) const
{
    return moneyText(m_currency, amount);
}

// The returned layout belongs to the body widget, which the scroll area owns, so the caller only
// adds to it.
QVBoxLayout *RunSheet::buildColumn()
{
    auto *scroll = new QScrollArea(this);
    // Lets the body follow the width of the scroll area; otherwise it would keep its own size and
    // leave the rows short or cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The focus opens on the first action, not on the figures.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(10);
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll, 1);
    return column;
}

void RunSheet::addSummary(QVBoxLayout *column, QWidget *body)
{
    const ProductionRun &r = m_run;
    QLabel *title = ui::label(r.runNo + QStringLiteral(" - ") + r.productName.value_or(QString()),
                              ui::TextRole::title, body, QStringLiteral("runTitle"));
    ui::setEmphasis(title, true);
    // Only the day is shown, without the time. A run without a date passes none on to longDate().
    QString headline = longDate(r.date ? std::optional(r.date->date()) : std::nullopt);
    if (r.recipeName)
        headline += QStringLiteral(" - ") + *r.recipeName;
    QLabel *subtitle = ui::label(headline, ui::TextRole::subtitle, body, QStringLiteral("runHeadline"));

    auto *good = new ui::StatCard(QStringLiteral("runGood"), tr("Good"), body);
    good->setFigure(quantityText(r.goodQty));
    auto *wasted = new ui::StatCard(QStringLiteral("runWasted"), tr("Wasted"), body);
    wasted->setFigure(quantityText(r.wasteQty));
    auto *rate = new ui::StatCard(QStringLiteral("runWasteRate"), tr("Waste rate"), body);
    rate->setFigure(rateText(wasteRate(r.goodQty, r.wasteQty)));
    ui::VBox{title, subtitle,
             ui::HBox{ui::stretched(good, 1), ui::stretched(wasted, 1), ui::stretched(rate, 1)}.spacing(
                 ui::Spacing::group)}
        .fill(column);
}

void RunSheet::addInputs(QVBoxLayout *column, QWidget *body)
{
    QLabel *heading = ui::label(tr("What went in"), ui::TextRole::rowTitle, body);
    ui::setEmphasis(heading, true);
    column->addWidget(heading);
    // An empty run gets the heading and one line of text, and no grid is made.
    if (m_run.inputs.isEmpty()) {
        column->addWidget(
            ui::label(tr("No materials recorded."), ui::TextRole::helper, body, QStringLiteral("noInputs")));
        return;
    }
    auto *inputs = new QGridLayout;
    inputs->setHorizontalSpacing(16);
    // The name column takes the spare width, which keeps price and amount together at the right
    // edge.
    inputs->setColumnStretch(0, 1);
    int row = 0;
    for (const RunInput &input : m_run.inputs) {
        inputs->addWidget(ui::label(inputName(input), ui::TextRole::body, body, QStringLiteral("inputName")),
                          row, 0);
        inputs->addWidget(
            ui::label(quantityText(input.quantity) + QStringLiteral(" x ") + money(input.unitCost),
                      ui::TextRole::caption, body, QStringLiteral("inputPrice")),
            row, 1, Qt::AlignRight);
        // Worked out here for the row: a quantity of 2.5 at a unit cost of 4 gives 10. The
        // Materials line in addCosts() shows the run's own materialCost and is not the sum of
        // these amounts.
        QLabel *amount = ui::label(money(input.quantity * input.unitCost), ui::TextRole::body, body,
                                   QStringLiteral("inputAmount"));
        ui::setEmphasis(amount, true);
        inputs->addWidget(amount, row, 2, Qt::AlignRight);
        ++row;
    }
    column->addLayout(inputs);
}

void RunSheet::addCosts(QVBoxLayout *column, QWidget *body)
{
    const ProductionRun &r = m_run;
    auto *costs = new QGridLayout;
    costs->setColumnStretch(0, 1);
    const std::pair<QString, double> costRows[] = {{tr("Materials"), r.materialCost},
                                                   {tr("Labour"), r.labourCost},
                                                   {tr("Overhead"), r.overheadCost},
                                                   {tr("Total"), r.totalCost()}};
    int row = 0;
    for (const auto &[label, amount] : costRows) {
        QLabel *name = ui::label(label, ui::TextRole::body, body);
        // The object name is built from the label as shown, so rewording or translating a label
        // changes the name too.
        QLabel *value = ui::label(money(amount), ui::TextRole::body, body, QStringLiteral("cost") + label);
        // Row 3 is the total, the last entry of costRows. A cost added before it moves the total
        // down, and this number has to follow.
        if (row == 3) {
            ui::setEmphasis(name, true);
            ui::setEmphasis(value, true);
        }
        costs->addWidget(name, row, 0);
        costs->addWidget(value, row, 1, Qt::AlignRight);
        ++row;
    }
    column->addLayout(costs);
}

void RunSheet::addOutcome(QVBoxLayout *column, QWidget *body)
{
    const ProductionRun &r = m_run;
    // The box is for completed runs only, while the batch below is shown in whatever state the run
    // is.
    if (r.isCompleted()) {
        auto *box = new QFrame(body);
        box->setObjectName(QStringLiteral("unitCostBox"));
        ui::setSurfaceRole(box, ui::SurfaceRole::band);
        auto *inBox = new QVBoxLayout(box);
        inBox->setContentsMargins(14, 10, 14, 10);
        inBox->setSpacing(4);
        inBox->addWidget(ui::label(tr("Cost per good unit"), ui::TextRole::caption, box));
        inBox->addWidget(ui::label(money(r.unitCost), ui::TextRole::figure, box, QStringLiteral("unitCost")));
        // Without waste there is no extra cost to explain, so the note is left out.
        if (r.wasteQty > 0)
            inBox->addWidget(ui::wrappedLabel(wasteNote(r, m_currency), ui::TextRole::caption, box,
                                              QStringLiteral("wasteNote")));
        column->addWidget(box);
    }
    if (r.batchNo)
        column->addWidget(ui::label(tr("Batch %1").arg(*r.batchNo), ui::TextRole::caption, body,
                                    QStringLiteral("runBatch")));
}

// A draft gets both buttons, a completed run only the cancel button and a cancelled run none. A
// button that is not made leaves its member null.
QHBoxLayout *RunSheet::buildActions()
{
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 8);
    buttons->setSpacing(10);
    if (m_run.isDraft()) {
        m_complete = new ui::BusyButton(QStringLiteral("completeRun"), tr("Complete run"), this);
        m_complete->setIcon(icons::icon(Glyph::check, 18, ui::contentColor(ui::ButtonRole::filled)));
        connect(m_complete, &QPushButton::clicked, this, [this] { startDetached(act(Action::complete)); });
        buttons->addWidget(m_complete, 1);
    }
    if (!m_run.isCancelled()) {
        m_cancel =
            new ui::BusyButton(QStringLiteral("cancelRun"), tr("Cancel run"), this, ui::ButtonRole::outlined);
        m_cancel->setIcon(icons::icon(Glyph::block, 18, ui::color(ui::ColorRole::error)));
        ui::setTone(m_cancel, ui::Tone::error);
        connect(m_cancel, &QPushButton::clicked, this, [this] { startDetached(act(Action::cancel)); });
        buttons->addWidget(m_cancel, 1);
    }
    return buttons;
}

QString RunSheet::wasteNote(const ProductionRun &run, const QString &currency)
{
    // The part added by waste is the run's unit cost less the clean one: 10.53 against 10.00 gives
    // 0.53. The subtraction comes before the formatting, so the last figure can differ slightly
    // from the difference of the two rounded amounts.
    const double clean = cleanUnitCost(run);
    // One arg() call fills all three places in a single pass, so a percent sign with a digit
    // inside one of the texts is not taken for a place.
    return tr("A clean run would have been %1 each - the %2 wasted add %3 to every unit that survived.")
        .arg(moneyText(currency, clean), quantityText(run.wasteQty),
             moneyText(currency, run.unitCost - clean));
}

// Needs the run as it was before the cancel: only a completed run has materials to return. act()
// passes m_run, which is not changed after the service answers.
QString RunSheet::cancelNote(const ProductionRun &run)
{
    if (run.isCompleted())
        return tr("%1 cancelled - materials returned.").arg(run.runNo);
    return tr("%1 cancelled.").arg(run.runNo);
}

QString RunSheet::completeNote(const ProductionRun &run)
{
    return tr("%1 completed - stock moved.").arg(run.runNo);
}

void RunSheet::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused action, as Space does; the sheet has no field to save.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (ui::BusyButton *b : {m_complete, m_cancel}) {
            // A button that is missing, unfocused or disabled during a send is passed over, and
            // the key then goes on to BottomSheet.
            if (b && b->hasFocus() && b->isEnabled()) {
                b->click();
                event->accept();
                return;
            }
        }
    }
    BottomSheet::keyPressEvent(event);
}

// Turns dismissal and both buttons off together while an action is under way, so neither a second
// action nor a dismissal can come between, and turns them on again afterwards.
void RunSheet::setBusy(bool busy)
{
    m_busy = busy;
    setDismissible(!busy);
    for (ui::BusyButton *b : {m_complete, m_cancel}) {
        if (!b)
            continue;
        b->setEnabled(!busy);
    }
}

QCoro::Task<> RunSheet::act(Action action)
{
    // Turns back a second start before anything is sent.
    if (m_busy)
        co_return;
    setBusy(true);
    // Not null here, since act() is started only by the click of the button that belongs to the
    // action.
    ui::BusyButton *pressed = action == Action::complete ? m_complete : m_cancel;
    pressed->setBusy(true);
    QPointer<RunSheet> self(this);
    // A copy kept in the coroutine, so the service object in use does not go away with the sheet
    // during the wait.
    ProductionService service = m_production;
    // Only the chosen call is made, each action under its own key. A retry from this sheet passes
    // the same key again.
    QCoro::Task<> sending = action == Action::complete ? service.complete(m_run.id, m_completeKey)
                                                       : service.cancel(m_run.id, m_cancelKey);
    const bool done = co_await ui::guarded(this, std::move(sending));
    // Nothing of the sheet may be used past this point if it has gone; that includes the pressed
    // button, which is its child.
    if (!self)
        co_return;
    // Unlocked before the result is looked at, so that a failure leaves the buttons ready for a
    // retry and a success finds the sheet dismissible when accept() runs.
    pressed->setBusy(false);
    setBusy(false);
    if (!done)
        co_return;
    const QString note = action == Action::complete ? completeNote(m_run) : cancelNote(m_run);
    // In the window, where it stays once the sheet has gone.
    SnackBar::show(this, note);
    accept();
}

} // namespace tandivo::manufacturing
