/*
 * Shows a count sheet as a table whose model holds only row numbers into m_sheet; the cells read
 * the sheet through them. A new sheet first takes over the texts typed so far, then replaces the
 * old one, and the search decides which row numbers show. Edits and saves change the rows in place
 * and move the sheet's tallies by the difference, so no pass over all rows is needed. Whoever
 * replaces m_sheet must also replace the model's lines, or they would point into the wrong rows.
 */
#include "features/stock/counts/count_sheet_view.h"

#include "core/async.h"
#include "core/off_thread.h"

#include "shared/ui/labels.h"
#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"
#include "shared/ui/search_field.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace tandivo::stock {

CountSheetView::CountSheetView(QWidget *parent)
    : QWidget(parent), m_search(new ui::SearchField(QStringLiteral("countSearch"), this)),
      m_help(ui::label(QString(), ui::TextRole::helper, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    m_search->setPlaceholderText(tr("Find a product - name, SKU or scan"));
    connect(m_search, &QLineEdit::textChanged, this, [this] { showRows(false); });
    column->addWidget(m_search);
    m_help->setObjectName(QStringLiteral("countHelp"));
    column->addWidget(m_help);

    // Looks the row up in m_sheet at each call, so the columns made here go on working after the
    // sheet is replaced. The int is a place in the whole sheet, not in the filtered table.
    const auto row = [this](int i) -> const CountRow & { return m_sheet.rows.at(i); };
    m_model = new ui::LineModel<int>(
        {{.title = tr("Product"), .text = [row](int i) { return row(i).label; }, .stretch = 3},
         {.title = tr("Expected"),
          .kind = ui::CellKind::shown,
          .text =
              [row](int i) {
                  return row(i).expectedUnreadable ? tr("System figure unreadable")
                                                   : tr("System says %1").arg(row(i).expected);
              },
          .alignment = Qt::AlignLeft | Qt::AlignVCenter,
          .stretch = 2},
         {.title = tr("Counted"),
          .kind = ui::CellKind::text,
          .name = QStringLiteral("counted"),
          .text = [row](int i) { return row(i).text; },
          .write = [this](int &i, const ui::CellInput &in) { typed(i, in.text); },
          .alignment = Qt::AlignRight | Qt::AlignVCenter,
          .width = 110},
         {.title = tr("Saved"),
          .kind = ui::CellKind::shown,
          .text =
              [row](int i) {
                  const std::optional<double> saved = row(i).saved;
                  // The unreadable mark goes before any saved figure; a line with neither shows an
                  // empty cell.
                  if (row(i).countUnreadable)
                      return tr("unreadable");
                  return saved ? countText(*saved) : QString();
              },
          .alignment = Qt::AlignRight | Qt::AlignVCenter,
          .width = 90}},
        this);
    m_table = new ui::LineTable(m_model, QStringLiteral("countSheet"), this);
    column->addWidget(m_table, 1);
    updateHelp();
}

CountSheetView::~CountSheetView()
{
    // A whole shop's rows take longer to free than a frame lasts.
    m_model->setLines({});
    // The model is emptied first because its row numbers mean nothing once the sheet is gone.
    releaseOffThread(std::exchange(m_sheet, {}));
}

void CountSheetView::setRows(const QList<StocktakeLine> &lines, const ProductLookup &product)
{
    setSheet(countSheet(lines, product));
}

void CountSheetView::setSheet(CountSheet sheet)
{
    // Fields typed into keep their text across a reload.
    for (auto it = m_typed.cbegin(); it != m_typed.cend(); ++it) {
        // The new sheet may order its lines differently, so rows are found by key; a typed key it
        // lacks is passed over but stays in m_typed for a later sheet.
        const int i = sheet.rowOfKey(it.key());
        if (i < 0)
            continue;
        CountRow &r = sheet.rows[i];
        const bool was = r.isCounted();
        r.text = it.value();
        // The tally moves by the change alone: a row that becomes counted adds 1 - 0 = 1, one that
        // stops being counted adds 0 - 1 = -1, and an unchanged one adds 0.
        sheet.counted += int(r.isCounted()) - int(was);
    }
    CountSheet old = std::exchange(m_sheet, std::move(sheet));
    // The old rows may be many (a free, then a walk of the heap): not on this thread.
    if (!old.rows.isEmpty())
        releaseOffThread(std::move(old));
    showRows(true);
    updateHelp();
}

void CountSheetView::showRows(bool newSheet)
{
    // Raised before the path is chosen, so a search still running on another thread is outdated
    // even when this one is answered at once.
    const int number = ++m_searchNumber;
    const QString text = m_search->text();
    // With 3999 rows the search runs here; with 4000 it goes to another thread, unless the search
    // text is blank.
    if (m_sheet.rows.size() < offThreadRows || text.trimmed().isEmpty()) {
        m_searching = false;
        m_model->setLines(matchingRows(m_sheet.searchTexts, text));
        Q_EMIT searched();
        return;
    }
    // The rows shown point into the old sheet: none show until the search of the new one ends.
    if (newSheet)
        m_model->setLines({});
    m_searching = true;
    // The task gets its own lists by value, so m_sheet may be replaced while the search runs.
    startDetached(searchOffThread(number, m_sheet.searchTexts, text));
}

QCoro::Task<> CountSheetView::searchOffThread(int number, QStringList searchTexts, QString search)
{
    // The view can be destroyed during the await, so self is tested before any member is read.
    QPointer<CountSheetView> self(this);
    QCoro::Task<QList<int>> matching = runOffThread(
        [texts = std::move(searchTexts), search = std::move(search)] { return matchingRows(texts, search); });
    QList<int> shown = co_await std::move(matching);
    // A newer search, or other lines, came meanwhile: theirs show.
    if (!self || number != m_searchNumber)
        co_return;
    m_searching = false;
    m_model->setLines(std::move(shown));
    Q_EMIT searched();
}

void CountSheetView::typed(int row, const QString &text)
{
    CountRow &r = m_sheet.rows[row];
    const bool was = r.isCounted();
    r.text = text;
    const QString key = r.key();
    m_typed.insert(key, text);
    m_sheet.counted += int(r.isCounted()) - int(was);
    // Tally and help are brought up to date before the signal, so a receiver that reads the sheet
    // finds the edit in it.
    updateHelp();
    Q_EMIT countTyped(key, text);
}

void CountSheetView::markSaved(const QList<PendingCount> &counts)
{
    // Only the saved figure is set, never the field's text: someone who typed 12 after 10 was sent
    // sees 12 under "Counted" and 10 under "Saved". Keys not in the present sheet are skipped.
    for (const PendingCount &c : counts) {
        const int i = m_sheet.rowOfKey(c.key);
        if (i < 0)
            continue;
        CountRow &r = m_sheet.rows[i];
        const bool was = r.isCounted();
        r.saved = c.qty;
        // The readable count now held replaces the one that was not.
        m_sheet.unreadable -= int(r.isUnreadable());
        r.countUnreadable = false;
        m_sheet.unreadable += int(r.isUnreadable());
        m_sheet.counted += int(r.isCounted()) - int(was);
    }
    // The "Saved" cells follow.
    if (m_model->rowCount() > 0)
        Q_EMIT m_model->dataChanged(m_model->index(0, 3), m_model->index(m_model->rowCount() - 1, 3));
    updateHelp();
}

void CountSheetView::updateHelp()
{
    // The first figure is what is left to count: 10 rows with 4 counted give 6 and 10.
    m_help->setText(countHelpText(int(m_sheet.rows.size()) - m_sheet.counted, int(m_sheet.rows.size())));
}

} // namespace tandivo::stock
