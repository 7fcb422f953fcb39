/*
 * Shows the page for importing cash entries from a CSV file, with the past uploads below it and an
 * undo for those that carry a batch id. The constructor builds the form only after the owner check
 * and then starts load(), which reads books and uploads and redraws both through showPage(). An
 * accepted import and a confirmed undo lead back to load(), so the lists come from the service and
 * are not patched here. m_undoing holds the batches being undone and m_undoKeys the key of each
 * undo, both by batch id.
 */
#include "features/cash/cash_import_screen.h"

#include "features/cash/cash_import_setup.h"
#include "features/cash/owner_gate.h"

#include "core/async.h"
#include "services/cash/cash_service.h"
#include "services/cash/cash_uploads.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/navigation/route_registry.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/combo.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/theme.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::cash {

CashImportScreen::CashImportScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("cashImportScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Import cash entries"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    auto *pages = new ui::LoadStack({QStringLiteral("importLoading"), QStringLiteral("importFailed")}, this, 40);
    m_pages = pages;
    layout->addWidget(pages, 1);
    // Without admission nothing below is built, connected or loaded. m_page is not set then, which
    // is what load() and showUndoing() test.
    if (!admitOwner(scope, pages))
        return;
    connect(pages, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });

    auto *scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("importPage"));
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(10);
    scroll->setWidget(m_page);
    pages->addWidget(scroll);

    auto *info = new ui::Notice(ui::Tone::info, QStringLiteral("importInfo"), m_page);
    info->setText(tr("Export your history from the other app as CSV, then upload it here. Books and categories it "
                     "mentions are created for you."));
    column->addWidget(info);
    column->addWidget(ui::label(tr("Before you upload"), ui::TextRole::title, m_page));
    column->addWidget(ui::label(tr("Put rows with no book into"), ui::TextRole::label, m_page));
    m_book = ui::comboBox(QStringLiteral("defaultBook"), ui::ComboWidth::full, m_page);
    column->addWidget(m_book);
    column->addWidget(ui::label(tr("Only used for rows whose \"book\" column is blank"), ui::TextRole::helper, m_page));
    column->addWidget(ui::label(tr("How dates like 03/04/2026 are written"), ui::TextRole::label, m_page));
    m_order = new ui::SegmentedControl(QStringLiteral("dateOrder"), m_page);
    m_order->addSegment(QStringLiteral("DAY"), tr("Day first (3 April)"));
    m_order->addSegment(QStringLiteral("MONTH"), tr("Month first (4 March)"));
    // m_dayFirst changes only through the chosen signal connected further down, so its initial
    // value has to agree with the segment set here.
    m_order->setValue(QStringLiteral("DAY"));
    column->addWidget(m_order, 0, Qt::AlignLeft);
    column->addWidget(ui::label(tr("Dates written as 2026-08-01 are never ambiguous and ignore this setting."),
                                ui::TextRole::caption, m_page));
    QPushButton *choose = ui::button(ui::ButtonRole::filled, QStringLiteral("chooseCsv"), tr("Choose a CSV file"),
                                     m_page, Glyph::fileUpload);
    column->addWidget(choose);

    m_uploadsHeading = new QWidget(m_page);
    auto *heading = new QVBoxLayout(m_uploadsHeading);
    heading->setContentsMargins(0, 12, 0, 0);
    heading->addWidget(ui::label(tr("Previous uploads"), ui::TextRole::title, m_uploadsHeading));
    heading->addWidget(ui::label(tr("Each can be undone in one go if something went in wrong."),
                                 ui::TextRole::caption, m_uploadsHeading));
    column->addWidget(m_uploadsHeading);
    m_uploadList = new QVBoxLayout;
    m_uploadList->setSpacing(8);
    column->addLayout(m_uploadList);
    column->addStretch(1);

    // activated fires only when the user picks a row. showPage() can therefore clear and refill
    // the box without overwriting m_defaultBookName.
    connect(m_book, &QComboBox::activated, this, [this](int index) {
        const QString name = m_book->itemData(index).toString();
        // Row 0 is the offer to create a book. It is told by its index and leaves the name unset.
        m_defaultBookName = index == 0 ? std::nullopt : std::optional<QString>(name);
    });
    connect(m_order, &ui::SegmentedControl::chosen, this, [this](const QString &v) { m_dayFirst = v == u"DAY"; });
    connect(choose, &QPushButton::clicked, this, [this] { startDetached(startImport()); });
    startDetached(load());
    ui::tellKeptOnClose(this, [this] {
        // Gathered on each call, so keys of undos confirmed long after the page was built are
        // included.
        QList<ActionKey> keys;
        for (const auto &[batch, key] : m_undoKeys)
            keys.append(key);
        return keys;
    });
}

namespace {

// The books and the past uploads, read one after the other.
struct ImportPage
{
    QList<CashBook> books;
    json::bj::array uploads;
};

// Both reads are one task, so load() gets both lists or neither. The service is held by reference
// and has to outlive the task; load() keeps it in its own frame.
QCoro::Task<ImportPage> readImportPage(CashService &cash)
{
    ImportPage out;
    out.books = co_await cash.books();
    out.uploads = co_await cash.imports();
    co_return out;
}

} // namespace

QCoro::Task<> CashImportScreen::load()
{
    if (!m_page)
        co_return;
    m_pages->showLoading();
    QPointer<CashImportScreen> self(this);
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // Never loaded: no form to upload from (its default book would be unknown).
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        // A failed reload does not bring up the failure page, because the lists read earlier can
        // still be shown.
        if (!m_loadedOnce)
            m_pages->showFailure(tr("Could not load"), f.message);
    });
    std::optional<ImportPage> got = co_await ui::guarded(this, readImportPage(cash), std::move(onFailure));
    // Only a failed first load stops here, with the failure page up. After a failed reload the
    // code goes on, so that the loading page gives way to the last known lists.
    if (!self || (!got && !m_loadedOnce))
        co_return;
    if (got) {
        m_books = std::move(got->books);
        m_uploads = std::move(got->uploads);
        // The first book is preselected on the first load only, so later loads keep the user's
        // choice, the offer to create a book included.
        if (!m_loadedOnce && !m_books.isEmpty())
            m_defaultBookName = m_books.front().name;
        m_loadedOnce = true;
    }
    showPage();
    // Index 1 is the scroll area added in the constructor, so no other page may be put in before
    // it there.
    m_pages->setCurrentIndex(1);
}

void CashImportScreen::showPage()
{
    m_book->clear();
    m_book->addItem(tr("Create one called \"Cash book\""), QString());
    for (const CashBook &b : m_books)
        m_book->addItem(b.name, b.name);
    // Row 0 is the offer to create a book, so with three books the second one is found at 2. A
    // chosen book that is no longer listed gives -1: the box goes to row 0 and the name is
    // forgotten, so the import uses what the box shows.
    const int at = m_defaultBookName ? m_book->findData(*m_defaultBookName) : 0;
    m_book->setCurrentIndex(std::max(at, 0));
    if (at < 0)
        m_defaultBookName.reset();

    while (QLayoutItem *item = m_uploadList->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater() removes the card only once control is back in the event loop, so it is
            // hidden now to keep it from showing among the new ones. The layout item does not own
            // the widget and is deleted separately.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_uploadsHeading->setVisible(!m_uploads.empty());
    for (const json::bj::value &v : m_uploads) {
        // Relies on each element of the answer being a JSON object.
        const json::bj::object &upload = v.as_object();
        auto *card = new ui::Card(m_page, QStringLiteral("uploadCard"));
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel(card);
        icon->setPixmap(icons::icon(Glyph::fileUpload, 22, ui::color(ui::ColorRole::mutedText)).pixmap(22, 22));
        row->addWidget(icon);
        auto *text = new QVBoxLayout;
        QLabel *title = ui::label(uploadTitle(upload), ui::TextRole::body, card, QStringLiteral("uploadTitle"));
        // QLabel would otherwise guess the format, and text from the upload that looks like HTML
        // would be rendered instead of shown as written.
        title->setTextFormat(Qt::PlainText);
        text->addWidget(title);
        QLabel *line = ui::label(uploadLine(upload), ui::TextRole::caption, card, QStringLiteral("uploadLine"));
        line->setTextFormat(Qt::PlainText);
        text->addWidget(line);
        row->addLayout(text, 1);
        // An upload without a batch id names no path: nothing to undo by.
        if (uploadBatch(upload)) {
            QPushButton *undoButton = ui::button(ui::ButtonRole::text, QStringLiteral("undoUpload"), tr("Undo"), card);
            ui::setTone(undoButton, ui::Tone::error);
            // The batch id is stored on the button so that showUndoing() can match it against
            // m_undoing.
            undoButton->setProperty("batch", *uploadBatch(upload));
            // The upload is captured by value: the next load replaces m_uploads, and a reference
            // into it would dangle.
            connect(undoButton, &QPushButton::clicked, this, [this, upload] { startDetached(undo(upload)); });
            row->addWidget(undoButton);
        }
        card->column()->addLayout(row);
        m_uploadList->addWidget(card);
    }
    // The buttons are new and enabled. A reload during an undo, such as the one undoOnce() ends
    // with, has to disable that batch's button again.
    showUndoing();
}

void CashImportScreen::showUndoing()
{
    if (!m_page)
        return;
    // Works both ways: a batch that has left m_undoing gets its button back.
    for (QPushButton *b : m_page->findChildren<QPushButton *>(QStringLiteral("undoUpload")))
        b->setEnabled(!m_undoing.contains(b->property("batch").toString()));
}

QCoro::Task<> CashImportScreen::startImport()
{
    QPointer<CashImportScreen> self(this);
    const ImportDialogRoute route = cashImportRoute(this, m_dayFirst, m_defaultBookName);
    QWidget *page = m_scope.shared<RouteRegistry>().routePage(m_scope, route);
    auto *dialog = qobject_cast<QDialog *>(page);
    // The registry hands back a plain widget. If that is not a dialog it cannot be awaited and is
    // deleted here; deleting a null pointer does nothing.
    if (!dialog) {
        delete page;
        co_return;
    }
    const std::optional<int> result = co_await ui::showDialog(dialog);
    // Only an accepted dialog can have brought in new books or uploads, so a cancelled one leaves
    // the page as it is.
    if (self && result == QDialog::Accepted)
        co_await load();
}

// Wraps undoOnce() so that the batch stays in m_undoing from the press until the question, the
// request and the reload are over.
QCoro::Task<> CashImportScreen::undo(json::bj::object upload)
{
    // One press is one undo: a second press while it is asked about or sent does nothing.
    const std::optional<QString> batch = uploadBatch(upload);
    if (!batch || m_undoing.contains(*batch))
        co_return;
    m_undoing.insert(*batch);
    showUndoing();
    QPointer<CashImportScreen> self(this);
    // A cancelled question and a failed undo come back here too, so the batch is released in those
    // cases as well.
    co_await undoOnce(std::move(upload));
    if (!self)
        co_return;
    m_undoing.erase(*batch);
    showUndoing();
}

QCoro::Task<> CashImportScreen::undoOnce(json::bj::object upload)
{
    // undo() has already made sure there is a batch id, which is why it is dereferenced below
    // without a test.
    const std::optional<QString> batch = uploadBatch(upload);
    QPointer<CashImportScreen> self(this);
    // Takes the first word of the title as the count, so uploadTitle() has to begin with the
    // number: "12 entries" gives "12".
    const QString entries = uploadTitle(upload).section(u' ', 0, 0);
    ui::Question question{.title = tr("Undo this upload?"),
                          .message = tr("This removes the %1 entries that upload created. Anything you typed in "
                                        "by hand is not touched.")
                                         .arg(entries),
                          .confirmLabel = tr("Remove them"),
                          .cancelLabel = tr("Keep"),
                          .destructive = true};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool sure = co_await std::move(asking);
    if (!self || !sure)
        co_return;
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // One key per upload: pressing Undo again after a lost answer is the same undo.
    const ActionKey key = m_undoKeys[*batch];
    const ImportUndo asked{.batch = *batch};
    QCoro::Task<QString> undoing = cash.undoImport(asked, key);
    const std::optional<QString> removed = co_await ui::guarded(this, std::move(undoing));
    // Comes before the snack bar and the reload, since both need the screen to be there still.
    if (!self)
        co_return;
    if (removed)
        SnackBar::show(this, tr("Removed %1 entries.").arg(*removed));
    // After a failure too: the undo may have gone through before its answer was lost.
    co_await load();
}

} // namespace tandivo::cash
