#include "features/stock/counts/count_sheet_view.h"

#include "core/off_thread.h"

#include "shared/ui/labels.h"
#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"
#include "shared/ui/search_field.h"

#include <QLabel>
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
    connect(m_search, &QLineEdit::textChanged, this, [this] { showRows(); });
    column->addWidget(m_search);
    m_help->setObjectName(QStringLiteral("countHelp"));
    column->addWidget(m_help);

    const auto row = [this](int i) -> const CountRow & { return m_rows.at(i); };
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

void CountSheetView::setRows(const QList<StocktakeLine> &lines, const ProductLookup &product)
{
    setCountRows(countRows(lines, product));
}

void CountSheetView::setCountRows(QList<CountRow> rows)
{
    // Fields keep what they show across a reload.
    if (!m_rows.isEmpty()) {
        for (CountRow &r : rows) {
            const int i = m_rowOfKey.value(r.key, -1);
            if (i >= 0)
                r.text = m_rows.at(i).text;
        }
    }
    // The old rows may be many: let them go on a thread of their own.
    releaseOffThread(std::exchange(m_rows, std::move(rows)));
    m_rowOfKey.clear();
    m_rowOfKey.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowOfKey.insert(m_rows.at(i).key, i);
    m_counted = countedRows(m_rows);
    m_unreadable = unreadableRows(m_rows);
    showRows();
    updateHelp();
}

void CountSheetView::showRows()
{
    m_model->setLines(matchingRows(m_rows, m_search->text()));
}

void CountSheetView::typed(int row, const QString &text)
{
    CountRow &r = m_rows[row];
    const bool was = r.isCounted();
    r.text = text;
    m_counted += int(r.isCounted()) - int(was);
    updateHelp();
    Q_EMIT countTyped(r.key, text);
}

void CountSheetView::markSaved(const QList<PendingCount> &counts)
{
    for (const PendingCount &c : counts) {
        const int i = m_rowOfKey.value(c.key, -1);
        if (i < 0)
            continue;
        CountRow &r = m_rows[i];
        const bool was = r.isCounted();
        r.saved = c.qty;
        // The readable count now held replaces the one that was not.
        m_unreadable -= int(r.isUnreadable());
        r.countUnreadable = false;
        m_unreadable += int(r.isUnreadable());
        m_counted += int(r.isCounted()) - int(was);
    }
    // The "Saved" cells follow.
    if (m_model->rowCount() > 0)
        Q_EMIT m_model->dataChanged(m_model->index(0, 3), m_model->index(m_model->rowCount() - 1, 3));
    updateHelp();
}

void CountSheetView::updateHelp()
{
    m_help->setText(countHelpText(int(m_rows.size()) - m_counted, int(m_rows.size())));
}

} // namespace tandivo::stock
