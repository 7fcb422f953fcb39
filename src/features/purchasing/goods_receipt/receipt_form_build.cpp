/*
 * Builds the receipt form's widgets part by part and wires them to the form's state. What the user
 * enters goes through the connected handlers into m_head or the line model, and the money handlers
 * then call refresh, so the shown totals follow each change. Longer work, such as the post or a
 * dialog, is a coroutine started detached from a click. The order of the calls matters: buildModes
 * comes before buildTotals, which asks the plain panel for its heading, and layOut comes last, as
 * it places what the others made.
 */
#include "features/purchasing/goods_receipt/receipt_form.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/currency_rate_field.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/card.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/line_table.h"
#include "shared/ui/money_field.h"
#include "shared/ui/roles.h"
#include "shared/ui/rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::purchasing {

namespace {

// A column at most 1100 wide, centred in `page`, holding `card`; its layout.
QVBoxLayout *receiptColumn(QWidget *page, QWidget *card, const QMargins &margins)
{
    // The stretches of 1, 100 and 1 give the column nearly the whole width until it reaches its
    // maximum, after which the sides share the rest. Inside the margins, a width of 1020 gives
    // about 10, 1000 and 10; a width of 1500 gives 200, 1100 and 200.
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(margins);
    auto *column = new QWidget(page);
    column->setMaximumWidth(1100);
    card->setParent(column);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

std::pair<ui::Card *, ui::Card *> ReceiptForm::buildFrame()
{
    // The form scrolls above its foot (the totals and "Receive into Stock"),
    // which stays in view whatever the window's height; the card fills the
    // height the window gives, its lines taking what is left.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("receiveScroll"));
    // The page follows the size of the viewport, so the card's stretch has height to take;
    // otherwise the page would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *card = new ui::Card(page, QStringLiteral("receiptCard"));
    receiptColumn(page, card, QMargins(24, 16, 24, 8))->addWidget(card, 1);
    // Handed over only now that the page has its layout: a layout added after this call could
    // leave the page unseen. The scroll area owns the page from here on.
    scroll->setWidget(page);
    auto *footPage = new QWidget(this);
    auto *foot = new ui::Card(footPage, QStringLiteral("receiptFoot"));
    receiptColumn(footPage, foot, QMargins(24, 0, 24, 12))->addWidget(foot);
    ui::VBox{ui::stretched(scroll, 1), footPage}.spacing(ui::Spacing::none).attachTo(this);
    // The foot stands under the card: beside a scroll bar, its column is as much narrower.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, footPage,
            [footPage, scroll](int, int most) {
                // A maximum above 0 means there is something to scroll, so the bar shows and takes
                // width from the card's page. With a bar 14 wide, the foot's right margin becomes
                // 24 + 14 = 38; with nothing to scroll it goes back to 24.
                const int bar = most > 0 ? scroll->verticalScrollBar()->sizeHint().width() : 0;
                footPage->layout()->setContentsMargins(24, 0, 24 + bar, 12);
            });
    return {card, foot};
}

// Needs every widget it names to exist already; only the branch's labelled field is made here,
// around the combo box from buildHeader. All three mode panels get a place, since a hidden widget
// takes no room in a box layout and showMode can then switch them by visibility alone.
void ReceiptForm::layOut(ui::Card *card, ui::Card *foot)
{
    const Qt::Alignment right = Qt::AlignRight;
    ui::VBox{
        m_title,
        m_help,
        m_correctionPanel,
        m_plainPanel,
        m_orderPanel,
        ui::HBox{ui::stretched(m_supplierPicker, 3), ui::Space{16},
                 ui::stretched(new ui::FormField(m_branch, QStringLiteral("branch"), tr("Receive into"), card), 2)}
            .in(card),
        ui::sideBySide({m_reference, m_currency}),
        ui::stretched(m_table, 1),
        ui::buttonRow({m_addLine}),
        m_updatePrices,
        m_cashRow,
        m_paidInFullRow,
        m_amountField,
        m_carriageField,
        m_carriageNote}
        .spacing(ui::Spacing::group)
        .fill(card->column());
    ui::VBox{ui::HBox{ui::aligned(m_units, Qt::AlignTop), ui::Stretch{},
                      ui::VBox{ui::aligned(m_total, right), ui::aligned(m_inBase, right),
                               ui::aligned(m_deposit, right), ui::aligned(m_owing, right)}}
                 .in(foot),
             m_receive}
        .spacing(ui::Spacing::group)
        .fill(foot->column());
}

void ReceiptForm::buildModes(QWidget *card)
{
    // The correction and order panels start hidden because neither holds a record yet, which is
    // what mode() reads as a plain receipt.
    m_correctionPanel = new ReceiptCorrectionPanel(m_scope, card);
    connect(m_correctionPanel, &ReceiptCorrectionPanel::cancelAsked, this, &ReceiptForm::cancelCorrection);
    m_correctionPanel->hide();
    m_plainPanel = new PlainReceiptPanel(m_scope, card);
    connect(m_plainPanel, &PlainReceiptPanel::orderAsked, this, [this] { startDetached(loadFromOrder()); });
    m_orderPanel = new OrderDeliveryPanel(m_scope, card);
    connect(m_orderPanel, &OrderDeliveryPanel::leaveAsked, this, [this] {
        // leaveOrderMode does not look at m_busy itself, so the check stands here: leaving during
        // a post would empty the lines of the receipt being sent. cancelCorrection makes the same
        // check inside and can be connected directly.
        if (!m_busy)
            leaveOrderMode();
    });
    m_orderPanel->hide();
    // The first title and help are the plain receipt's; showMode replaces both texts at each
    // change of mode.
    const ReceiptModePanel::Heading plain = m_plainPanel->heading();
    m_title = ui::label(plain.title, ui::TextRole::title, card, QStringLiteral("receiptTitle"));
    m_help = ui::wrappedLabel(plain.help, ui::TextRole::helper, card, QStringLiteral("receiptHelp"));
}

void ReceiptForm::buildHeader(QWidget *card)
{
    // Supplier and branch.
    m_supplierPicker = new SearchPickerField({.objectName = QStringLiteral("supplierPicker"),
                                              .label = tr("Supplier *"),
                                              .hint = tr("Type a supplier name"),
                                              .createLabel = tr("Add \"%s\" as a new supplier")},
                                             card);
    // Beside the picker, the mouse's: Tab goes from field to field.
    m_newSupplier =
        m_supplierPicker->addSideButton(Glyph::personAdd, QStringLiteral("newSupplier"), tr("New supplier"));
    connect(m_newSupplier, &QToolButton::clicked, this, [this] { startDetached(addFullSupplier()); });
    m_branch = new QComboBox(card);
    m_branch->setObjectName(QStringLiteral("branch"));
    // The activated signal comes only from the user's own choice. An index set in code, as
    // takeOver does, does not arrive here, so such code has to call chooseBranch as well.
    connect(m_branch, &QComboBox::activated, this,
            [this](int i) { chooseBranch(m_branch->itemData(i).toString()); });

    // Reference and currency.
    m_reference = new ui::FormField(QStringLiteral("reference"), tr("Reference"), card);
    m_reference->setHint(tr("Invoice / GRN no."));
    m_head.businessCurrency = m_scope.settings().settings().currency;
    // A new receipt starts in the business currency at rate 1. The field also gets a function that
    // reads the setting anew, so it does not depend on the value copied into m_head here.
    m_currency = new CurrencyRateField(
        m_scope.api(), [this] { return m_scope.settings().settings().currency; }, m_head.businessCurrency, 1,
        [this](QString code, double rate) { setCurrency(std::move(code), rate); }, tr("Supplier bills in"),
        card);
    m_currency->setObjectName(QStringLiteral("currency"));
}

void ReceiptForm::buildLines(QWidget *card)
{
    // The lines.
    m_table = new ui::LineTable(m_model, QStringLiteral("receiptLines"), card);
    // As high as its lines (3 to 8 of them), more when the window has room.
    const auto fitLines = [this] {
        // 1 line still gets the height of 3 rows, 5 lines get 5, and 12 lines get 8, the table
        // scrolling for the others. With a header of 30 and rows of 40, 5 lines ask for 30 + 200 +
        // 2 = 232.
        const int rows = std::clamp(m_model->rowCount(), 3, 8);
        m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() + rows * m_table->rowHeight() +
                                  2);
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, m_table, fitLines);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_table, fitLines);
    connect(m_model, &QAbstractItemModel::modelReset, m_table, fitLines);
    // The signals tell only of later changes, so the starting height is set by hand.
    fitLines();
    // Binding the same picker again costs little: bindPicker returns at once when the product and
    // the list of rows are those it bound last.
    m_model->setPickerBinding([this](SearchPickerField &picker, int row) { bindPicker(picker, row); });
    m_model->setOnHand([this](const QString &id) { return onHand(id); });
    // The model hands over only a row number; the form runs the dialogs, detached, since a plain
    // callback cannot await them.
    m_model->setTransportAction([this](int row) { startDetached(editTransport(row)); });
    m_model->setTiersAction([this](int row) { startDetached(repriceLine(row)); });
    m_addLine = ui::addLineButton(m_table, QStringLiteral("addLine"), tr("Add a line"), card,
                                  [this] { m_model->addLine(); });

    m_updatePrices = new QCheckBox(tr("Update selling prices from this receipt"), card);
    m_updatePrices->setObjectName(QStringLiteral("updatePrices"));
    // Ticked before the connection is made, so this first state does not pass through the handler.
    // The starting value of m_head.updatePrices has to agree with it.
    m_updatePrices->setChecked(true);
    connect(m_updatePrices, &QCheckBox::toggled, this, [this](bool on) { m_head.updatePrices = on; });
}

void ReceiptForm::buildPayment(QWidget *card)
{
    m_cashRow = new QWidget(card);
    m_cashRow->setObjectName(QStringLiteral("cashRow"));
    QLabel *cashTitle = ui::label(tr("Cash purchase — paid in full"), ui::TextRole::success, m_cashRow);
    ui::setEmphasis(cashTitle, true);
    ui::VBox{cashTitle,
             ui::label(tr("No bill is created; nothing to pay later."), ui::TextRole::helper, m_cashRow)}
        .attachTo(m_cashRow);

    m_paidInFull = new QCheckBox(tr("Paid in full now"), card);
    m_paidInFull->setObjectName(QStringLiteral("paidInFull"));
    connect(m_paidInFull, &QCheckBox::toggled, this, [this](bool on) {
        // The state is stored before refresh, which works from what m_head holds. takeMoney
        // unticks the box with its signals blocked and sets this member itself.
        m_head.paidInFull = on;
        refresh();
    });
    m_paidInFullRow = ui::labelled(
        QString(), m_paidInFull, tr("Leave unchecked to buy on credit — the bill shows under Pay Supplier"));

    m_amount = new ui::MoneyField(QStringLiteral("amountPaid"));
    m_amountField = new ui::FormField(m_amount, QStringLiteral("amountPaid"), QString(), card);
    // textChanged fires for text set in code as well as for typing, so an amount brought by an
    // order or a correction passes through here too.
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        m_amountField->setError(std::nullopt);
        // A field without a value counts as 0, so emptying it takes the payment off the receipt.
        m_head.amountPaidInput = m_amount->value().value_or(0);
        refresh();
    });
}

void ReceiptForm::buildCarriage(QWidget *card)
{
    m_carriage = new ui::MoneyField(QStringLiteral("carriage"));
    m_carriageField = new ui::FormField(m_carriage, QStringLiteral("carriage"), QString(), card);
    m_carriageField->setHelper(tr("Optional"));
    // Works as the amount paid does: a change drops the old error, stores the figure, with 0 for
    // no value, and then refreshes the totals.
    connect(m_carriage, &QLineEdit::textChanged, this, [this] {
        m_carriageField->setError(std::nullopt);
        m_head.carriage = m_carriage->value().value_or(0);
        refresh();
    });
    m_carriageNote = ui::wrappedLabel(
        tr("Spread across the lines by value, so each cost price becomes what it really took to get on the "
           "shelf. Not added to what the supplier is owed. Use the lorry beside a line's cost when one item "
           "took the room rather than the value."),
        ui::TextRole::helper, card, QStringLiteral("carriageNote"));
}

void ReceiptForm::buildTotals(QWidget *card)
{
    // Totals.
    m_units = ui::label(QString(), ui::TextRole::body, card, QStringLiteral("totalUnits"));
    ui::setEmphasis(m_units, true);
    m_total = ui::label(QString(), ui::TextRole::figure, card, QStringLiteral("total"));
    m_inBase = ui::label(QString(), ui::TextRole::helper, card, QStringLiteral("totalInBase"));
    m_deposit = ui::label(QString(), ui::TextRole::success, card, QStringLiteral("depositApplied"));
    m_owing = ui::label(QString(), ui::TextRole::warning, card, QStringLiteral("owing"));
    ui::setEmphasis(m_owing, true);
    for (QLabel *l : {m_total, m_inBase, m_deposit, m_owing})
        l->setAlignment(Qt::AlignRight);

    // The button starts with the plain receipt's wording, both idle and busy; showMode puts in
    // that of another mode.
    const ReceiptModePanel::Heading plain = m_plainPanel->heading();
    m_receive = new ui::BusyButton(QStringLiteral("receive"), plain.receive, card);
    m_receive->setBusyLabel(plain.receiving);
    connect(m_receive, &QPushButton::clicked, this, [this] { startDetached(post()); });
}

} // namespace tandivo::purchasing
