/*
 * Lets the user pick products, copies and a label size, prints the labels, and has the server
 * generate barcodes for products without one. The state sits in m_choice, which the table model
 * also works on: showRows() filters it into the table, and refresh() derives the texts, visibility
 * and enabled buttons from it. load() fills the rows first; generate() adds codes to them and
 * passes these to storeCodes() for the catalogue; print() turns the choice into a document. These
 * coroutines can outlast the dialog, so they check a QPointer to it after waiting and before
 * touching it again.
 */
#include "features/stock/labels/barcode_labels_dialog.h"

#include "features/stock/labels/label_rows_model.h"

#include "core/async.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "data/remote/api_client.h"
#include "services/catalog/catalog_provider.h"
#include "services/documents/barcode_svg.h"
#include "services/documents/document_printing.h"
#include "services/documents/label_page.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/stock/generated_codes.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"
#include "shared/ui/search_field.h"
#include "shared/ui/user_message.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

// The state is set before a caller connects to toggled, so building a chip writes nothing to the
// settings; `on` therefore has to agree with the setting the chip stands for.
QPushButton *labelChip(const QString &name, const QString &text, bool on, QWidget *parent)
{
    QPushButton *b = ui::button(ui::ButtonRole::chip, name, text, parent);
    b->setCheckable(true);
    b->setChecked(on);
    return b;
}

} // namespace

BarcodeLabelsDialog::BarcodeLabelsDialog(AppScope &scope, QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("barcodeLabelsDialog"),
                           .title = tr("Barcodes & labels"),
                           .width = ui::DialogWidth::content}),
      m_scope(scope), m_model(new LabelRowsModel(m_choice, this))
{
    m_stack = new QStackedWidget(this);
    // One fixed size for both pages, so the dialog doesn't jump when the spinner gives way to the
    // body. load() switches by index: 0 is the spinner, 1 the body.
    m_stack->setFixedSize(640, 520);
    auto *loading = new QWidget(m_stack);
    auto *spin = new QVBoxLayout(loading);
    spin->addWidget(new Spinner(36, loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);
    m_stack->addWidget(buildBody());
    body()->addWidget(m_stack);

    addDismissButton(QStringLiteral("closeLabels"), tr("Close"));
    ui::BusyButton *printButton = addConfirmButton(QStringLiteral("printLabels"), tr("Print 0 label(s)"));
    printButton->setIcon(icons::icon(Glyph::print, 18, ui::contentColor(ui::ButtonRole::filled)));
    // Printing keeps the dialog open.
    setConfirmHandler([this] { startDetached(print()); });
    connect(m_model, &LabelRowsModel::choiceChanged, this, [this] { refresh(); });
    // Has to follow buildBody() and addConfirmButton(), whose widgets it writes to; it also
    // replaces the zero in the print button's label. load() comes last because a QCoro task starts
    // at once and runs up to its first suspension inside this constructor.
    refresh();
    startDetached(load());
}

QWidget *BarcodeLabelsDialog::buildBody()
{
    auto *page = new QWidget(m_stack);
    // Made in the order Tab goes through them.
    const ui::HBox missingRow = buildMissingRow(page);
    const ui::HBox searchRow = buildSearchRow(page);
    buildList(page);
    const ui::HBox sizeRow = buildSizeRow(page);
    const ui::HBox printRow = buildPrintRow(page);
    m_sizeError = ui::label(tr("Enter a label size between 10 and 200 mm."), ui::TextRole::error, page);
    m_sizeError->setObjectName(QStringLiteral("sizeError"));
    QWidget *help = buildHelp(page);
    ui::VBox{missingRow, searchRow, ui::stretched(m_listStack, 1), sizeRow, printRow, m_sizeError, help}
        .spacing(ui::Spacing::related)
        .attachTo(page);
    return page;
}

// Neither widget's visibility is set here: refresh() shows both only when loading is over and at
// least one product lacks a barcode.
ui::HBox BarcodeLabelsDialog::buildMissingRow(QWidget *page)
{
    m_missingBox = new ui::Notice(ui::Tone::warning, QStringLiteral("missingBox"), page);
    m_missingBox->setGlyph(Glyph::warningAmber);
    m_generateButton =
        ui::button(ui::ButtonRole::filled, QStringLiteral("generateBarcodes"), tr("Generate"), page);
    connect(m_generateButton, &QPushButton::clicked, this, [this] { startDetached(generate()); });
    return ui::HBox{ui::stretched(m_missingBox, 1), m_generateButton};
}

ui::HBox BarcodeLabelsDialog::buildSearchRow(QWidget *page)
{
    m_search = new ui::SearchField(QStringLiteral("labelSearch"), page);
    m_search->setPlaceholderText(tr("Search product or SKU\u2026"));
    // Search and chip only re-filter the table. refresh() isn't needed, as its counts are asked of
    // m_choice without a filter.
    connect(m_search, &QLineEdit::textChanged, this, [this] { showRows(); });
    m_noBarcode = labelChip(QStringLiteral("noBarcodeChip"), tr("No barcode"), false, page);
    connect(m_noBarcode, &QPushButton::toggled, this, [this] { showRows(); });
    return ui::HBox{ui::stretched(m_search, 1), m_noBarcode};
}

void BarcodeLabelsDialog::buildList(QWidget *page)
{
    // Page 0 is the table and page 1 the empty message; showRows() picks between them by index.
    m_listStack = new QStackedWidget(page);
    m_list = new QTableView(m_listStack);
    m_list->setObjectName(QStringLiteral("labelList"));
    m_list->setModel(m_model);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->hide();
    m_list->setShowGrid(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideRight);
    // The header is hidden but still rules the column widths: product and code share the spare
    // room, the three count columns stay at 36 pixels.
    QHeaderView *header = m_list->horizontalHeader();
    header->setSectionResizeMode(LabelRowsModel::product, QHeaderView::Stretch);
    header->setSectionResizeMode(LabelRowsModel::code, QHeaderView::Stretch);
    for (int c : {int(LabelRowsModel::minus), int(LabelRowsModel::copies), int(LabelRowsModel::plus)}) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, 36);
    }
    // Minus and plus are plain cells, not buttons, so a click anywhere in the table goes to the
    // model, which decides by the index what it means.
    connect(m_list, &QTableView::clicked, m_model, &LabelRowsModel::press);
    m_listStack->addWidget(m_list);
    m_listStack->addWidget(new EmptyState(Glyph::label, tr("Nothing to show"),
                                          tr("No products match this filter."), std::nullopt, {},
                                          m_listStack));
}

ui::HBox BarcodeLabelsDialog::buildSizeRow(QWidget *page)
{
    m_size = new QComboBox(page);
    m_size->setObjectName(QStringLiteral("labelSize"));
    m_size->setToolTip(tr("Label size"));
    // The position in the box is stored as sizeIndex, so the entries must keep the order of
    // labelSizes().
    for (const LabelSize &s : labelSizes())
        m_size->addItem(s.label);
    QLabel *caption = ui::label(tr("Label size"), ui::TextRole::label, page);
    m_width = new QLineEdit(m_choice.settings.customWidth, page);
    m_width->setObjectName(QStringLiteral("labelWidth"));
    m_width->setPlaceholderText(tr("W mm"));
    m_width->setFixedWidth(70);
    m_height = new QLineEdit(m_choice.settings.customHeight, page);
    m_height->setObjectName(QStringLiteral("labelHeight"));
    m_height->setPlaceholderText(tr("H mm"));
    m_height->setFixedWidth(70);
    QPushButton *rotate = labelChip(QStringLiteral("rotateLabel"), tr("Rotate 90\u00B0"), false, page);
    m_pageText = ui::label(QString(), ui::TextRole::helper, page);
    m_pageText->setObjectName(QStringLiteral("pageText"));
    // activated comes only from the user's pick; code that sets the box's index must write
    // sizeIndex and call refresh() itself.
    connect(m_size, &QComboBox::activated, this, [this](int i) {
        m_choice.settings.sizeIndex = i;
        refresh();
    });
    // The raw text is kept, even half typed. Whether it makes a usable size is left to
    // sizeValid(), which refresh() turns into the error line and a disabled print button.
    connect(m_width, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_choice.settings.customWidth = t;
        refresh();
    });
    connect(m_height, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_choice.settings.customHeight = t;
        refresh();
    });
    connect(rotate, &QPushButton::toggled, this, [this](bool on) {
        m_choice.settings.rotate = on;
        refresh();
    });
    return ui::HBox{caption, m_size, m_width, m_height, rotate, m_pageText, ui::Stretch{}};
}

ui::HBox BarcodeLabelsDialog::buildPrintRow(QWidget *page)
{
    QPushButton *name = labelChip(QStringLiteral("printName"), tr("Name"), true, page);
    QPushButton *price = labelChip(QStringLiteral("printPrice"), tr("Price"), true, page);
    // These two only set flags for the printed page; nothing refresh() shows is read from them, so
    // it isn't called.
    connect(name, &QPushButton::toggled, this, [this](bool on) { m_choice.settings.withName = on; });
    connect(price, &QPushButton::toggled, this, [this](bool on) { m_choice.settings.withPrice = on; });
    m_printsText = ui::label(QString(), ui::TextRole::helper, page);
    m_printsText->setObjectName(QStringLiteral("printsText"));
    m_labelCount = ui::label(QString(), ui::TextRole::body, page);
    m_labelCount->setObjectName(QStringLiteral("labelCount"));
    ui::setEmphasis(m_labelCount, true);
    return ui::HBox{name, price, m_printsText, ui::Stretch{}, m_labelCount};
}

QWidget *BarcodeLabelsDialog::buildHelp(QWidget *page)
{
    auto *help = new ui::Notice(ui::Tone::info, QStringLiteral("printHelp"), page);
    help->setGlyph(Glyph::print);
    help->setTitle(tr("In the print dialog"));
    // Kept because the advice names the current page size: refresh() rewrites this text whenever
    // the size changes.
    m_paperLine = help->textLabel();
    return help;
}

// Rewrites the widgets around the table from m_choice and the two flags m_loading and
// m_generating. It changes none of that state, so it can be called again at will, and must be
// called after a change to any of it. The table's rows are left to showRows().
void BarcodeLabelsDialog::refresh()
{
    const LabelSettings &s = m_choice.settings;
    const int missing = m_choice.missingCount();
    m_missingBox->setText(
        tr("%1 product(s) have no barcode \u2014 they can't be scanned at the till.").arg(missing));
    // Held back during loading, when a count of missing barcodes would say nothing about the
    // catalogue.
    m_missingBox->setVisible(!m_loading && missing > 0);
    m_generateButton->setVisible(!m_loading && missing > 0);
    m_generateButton->setEnabled(!m_generating);
    m_width->setVisible(s.isCustom());
    m_height->setVisible(s.isCustom());
    m_pageText->setText(tr("Page: %1 mm").arg(s.pageText()));
    m_printsText->setText(tr("Prints %1 mm").arg(s.pageText()));
    ui::setTextColour(m_printsText, s.sizeValid() ? ui::ColorRole::mutedText : ui::ColorRole::error);
    const int count = m_choice.labelCount();
    m_labelCount->setText(tr("%1 label(s)").arg(count));
    m_sizeError->setVisible(!s.sizeValid());
    m_paperLine->setText(
        tr("\u2022 Destination: your label printer (XP-365B / XP-470B) \u2014 not the 80mm receipt printer.\n"
           "\u2022 More settings \u2192 Paper size: %1 mm (or your roll).\n"
           "\u2022 Margins: None \u00B7 Scale: Default \u00B7 untick \"Headers and footers\".")
            .arg(s.pageText()));
    confirmButton()->setLabel(tr("Print %1 label(s)").arg(count));
    // Printing needs three things: no generation under way, since that is still changing the rows'
    // codes, at least one chosen product, and a valid size. A print run isn't among them; print()
    // turns a second press away itself.
    confirmButton()->setEnabled(!m_generating && !m_choice.chosen().isEmpty() && s.sizeValid());
}

void BarcodeLabelsDialog::showRows()
{
    // The filter is read from the widgets at each call, so this must run again whenever the rows
    // change, not just when the filter does. A search that matches nothing leaves rowCount() at 0
    // and brings up page 1.
    m_model->setShown(m_choice.visible(m_noBarcode->isChecked(), m_search->text()));
    m_listStack->setCurrentIndex(m_model->rowCount() == 0 ? 1 : 0);
}

QCoro::Task<> BarcodeLabelsDialog::load()
{
    QPointer<BarcodeLabelsDialog> self(this);
    m_loading = true;
    m_stack->setCurrentIndex(0);
    // Guarded apart from the dialog, because products() is read from the provider after the wait.
    QPointer<catalog::CatalogProvider> catalogue(&m_scope.shared<catalog::CatalogProvider>());
    auto ensuring = catalogue->ensureLoaded();
    const Outcome<void> loaded = co_await outcomeOf(std::move(ensuring));
    // A failed load goes on even when the catalogue is gone, since the error branch below doesn't
    // use it.
    if (!self || (loaded && !catalogue))
        co_return;
    if (loaded) {
        // A row per product with its lower-cased search text: made off the
        // interface thread, from a snapshot of the catalogue.
        auto making = [products = catalogue->products()] {
            QList<LabelRow> rows;
            rows.reserve(products.size());
            for (const Product &p : products)
                rows.append(labelRowOf(p));
            return rows;
        };
        QCoro::Task<QList<LabelRow>> made = runOffThread(std::move(making));
        QList<LabelRow> rows = co_await std::move(made);
        if (!self)
            co_return;
        // The exchange puts the new rows in place at once and hands the old list on to be released
        // away from the interface thread.
        releaseOffThread(std::exchange(m_choice.rows, std::move(rows)));
    } else {
        showErrorSnackBar(this, loaded.error);
    }
    // Reached after a failure too, so the spinner gives way to the body, with the error in the
    // snack bar. The flag must drop before refresh(), which otherwise keeps the missing-barcode
    // notice hidden.
    m_loading = false;
    m_stack->setCurrentIndex(1);
    showRows();
    refresh();
}

QCoro::Task<> BarcodeLabelsDialog::generate()
{
    // Taken once, before the question, so the number the user confirms is the number of products
    // sent, whatever happens to the rows while the question is open.
    const QStringList ids = m_choice.missingIds();
    if (ids.isEmpty() || m_generating)
        co_return;
    QPointer<BarcodeLabelsDialog> self(this);
    // Named before the await: g++ 12 mishandles a braced list inside one.
    ui::Question question{.title = tr("Generate barcodes?"),
                          .message =
                              tr("%1 product(s) have no barcode. Each will get a new in-store barcode that "
                                 "scans like any other product. Existing barcodes are never changed.")
                                  .arg(ids.size()),
                          .confirmLabel = tr("Generate %1").arg(ids.size()),
                          .cancelLabel = tr("Cancel")};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!self || !yes)
        co_return;
    // Set only after the yes, so a cancelled question has nothing to undo. refresh() then disables
    // both the generate and the print button until the end of this method.
    m_generating = true;
    refresh();
    // For two products the body reads {"productIds": ["p1", "p2"]}.
    bj::array list;
    for (const QString &id : ids)
        list.emplace_back(json::toJsonString(id));
    bj::object body;
    body["productIds"] = std::move(list);
    auto posting = m_scope.api().post(QStringLiteral("/barcodes/generate"), std::move(body));
    auto posted = co_await outcomeOf(std::move(posting));
    if (!self)
        co_return;
    // One variable carries either kind of failure, the request's own or one thrown while reading
    // the answer, so a single check below reports both.
    std::exception_ptr failure = posted.error;
    if (posted) {
        const std::optional<bj::value> &answer = *posted.value;
        failure = failureOf([&] {
            // An empty answer and one that isn't an object are treated alike: both throw, and
            // failureOf() hands the exception back as a value.
            const bj::object *o = answer ? answer->if_object() : nullptr;
            if (!o)
                throw json::FormatError("The server sent an answer that could not be read.");
            QList<std::pair<QString, QString>> items;
            // Lenient from here on: a missing or odd "items" gives an empty list, and an entry
            // that is no object or lacks its id or code is skipped without an error.
            if (const bj::value *given = json::member(*o, "items"); given && given->is_array()) {
                for (const bj::value &e : given->get_array()) {
                    const bj::object *item = e.if_object();
                    if (!item)
                        continue;
                    const bj::value *id = json::member(*item, "productId");
                    const bj::value *code = json::member(*item, "barcode");
                    if (id && code)
                        items.append({json::textForm(*id), json::textForm(*code)});
                }
            }
            // What applyGenerated() returns, not the raw answer, goes on to the catalogue.
            QList<std::pair<QString, QString>> given = m_choice.applyGenerated(items);
            // The number shown is the server's own "generated" field, not the length of the list;
            // without that field the message says 0.
            const bj::value *generated = json::member(*o, "generated");
            // The rows have new codes now, so the "No barcode" filter has to be applied afresh.
            showRows();
            SnackBar::show(this, tr("Generated %1 barcode(s) \u2014 selected for printing")
                                     .arg(generated ? json::textForm(*generated) : QStringLiteral("0")));
            // The till scans them now, and the next opening of this dialog shows them.
            if (!given.isEmpty())
                startDetached(storeCodes(std::move(given)));
        });
    }
    if (failure)
        showErrorSnackBar(this, failure);
    // Cleared after success and failure alike, or both buttons would stay disabled while the
    // dialog is open.
    m_generating = false;
    refresh();
}

// Started detached by generate(), which doesn't wait for it: the new codes can already be printed
// from the rows while the catalogue is being brought up to date.
QCoro::Task<> BarcodeLabelsDialog::storeCodes(QList<std::pair<QString, QString>> codes)
{
    QPointer<BarcodeLabelsDialog> self(this);
    // Runs on when the dialog closes: the scope outlives it.
    QCoro::Task<int> bringing = bringCodesIntoCatalogue(
        m_scope.api(), m_scope.shared<catalog::CatalogProvider>(), m_scope.session(), std::move(codes));
    const Outcome<int> left = co_await outcomeOf(std::move(bringing));
    if (!self)
        co_return;
    // Three endings: an error is shown with its reason, a count above zero says how many codes
    // were left behind (2 gives "2 new barcode(s)…"), and zero stays silent.
    if (!left)
        showErrorSnackBar(this,
                          tr("The new barcodes could not be kept on this device: ") + errorText(left.error));
    else if (*left.value > 0)
        showErrorSnackBar(
            this, tr("%n new barcode(s) reach the till only with its next refresh.", nullptr, *left.value));
}

QString BarcodeLabelsDialog::buildHtml() const
{
    // Builds its page from the choice and the currency at the moment of the call, as print() does,
    // but returns only the HTML and reports no left-out labels.
    return documents::labelPageHtml(m_choice.page(m_scope.settings().settings().currency));
}

QCoro::Task<> BarcodeLabelsDialog::print()
{
    // One press, one print run: a second press while it runs does nothing.
    if (m_printing || m_choice.chosen().isEmpty())
        co_return;
    QPointer<BarcodeLabelsDialog> self(this);
    m_printing = true;
    // A lambda coroutine reads its captures through the lambda object, so `run` must stay alive
    // until its task has finished; as a named local of print() it does, and so does `self`,
    // captured by reference.
    auto run = [this, &self]() -> QCoro::Task<> {
        // A code zint cannot draw leaves its labels out, not the whole run.
        const documents::LabelPage page = m_choice.page(m_scope.settings().settings().currency);
        const documents::LabelDocument document = documents::labelDocument(page);
        // With 3 labels and all 3 left out there is nothing to print, so only the message appears;
        // with 1 of 3 left out the other two print first and the message follows.
        if (document.leftOut.size() == page.labels.size()) {
            showErrorSnackBar(this, leftOutText(page, document.leftOut));
            // Ends only the inner task; print() carries on below and clears m_printing.
            co_return;
        }
        QCoro::Task<> printing = documents::printHtmlDocument(m_scope.devices(), document.html);
        co_await std::move(printing);
        // `self` is checked because the dialog may have closed during printing; `page` and
        // `document` belong to the coroutine and are still valid.
        if (self && !document.leftOut.isEmpty())
            showErrorSnackBar(this, leftOutText(page, document.leftOut));
    };
    QCoro::Task<> running = run();
    // An exception from the run arrives here as a value instead of leaving print(), so m_printing
    // is still cleared and the user can try again.
    const Outcome<void> ran = co_await outcomeOf(std::move(running));
    if (!ran && self)
        showErrorSnackBar(this, tr("Print failed: ") + errorText(ran.error));
    if (self)
        m_printing = false;
}

} // namespace tandivo::stock
