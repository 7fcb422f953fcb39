/*
 * Shows a searchable list of options in a bottom sheet and hands back the value of the picked one.
 * Each change of the search text rebuilds the rows through filter, and a click or Enter ends in
 * pick, which writes the shared result and accepts the sheet. showSearchPicker opens the sheet,
 * waits for its end and reads that result.
 */
#include "shared/pickers/search_picker_sheet.h"

#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include "platform/finished_or_gone.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo {

namespace {
constexpr double kHeightFactor = 0.7;
} // namespace

SearchPickerSheet::SearchPickerSheet(QWidget *context, QList<PickOption> options,
                                     std::optional<QString> selected, const QString &title,
                                     std::shared_ptr<std::optional<QString>> result)
    : BottomSheet(context), m_options(std::move(options)), m_result(std::move(result)),
      m_search(new QLineEdit(this)), m_list(new PickRowList(this))
{
    setHeightFactor(kHeightFactor);
    m_items.reserve(m_options.size());
    // m_items is built in the order of m_options, one for one, so an item index from a row is also
    // the index of its option.
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        const PickOption &o = m_options.at(i);
        m_items.append(PickItem{o.label, o.value, QString()});
        // The first option with the selected value gets the check mark; later ones with the same
        // value do not. A value that is not in the list leaves no mark.
        if (selected && !m_selected && o.value == *selected)
            m_selected = i;
    }

    auto *header = new QHBoxLayout;
    header->addWidget(ui::label(title, ui::TextRole::title, this, QStringLiteral("sheetTitle")), 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setIcon(icons::icon(Glyph::close, 22, ui::color(ui::ColorRole::onSurfaceVariant)));
    close->setToolTip(tr("Close"));
    connect(close, &QToolButton::clicked, this, &BottomSheet::reject);
    header->addWidget(close);
    contentLayout()->addLayout(header);

    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(tr("Search"));
    m_search->setMinimumHeight(40);
    m_search->addAction(icons::icon(Glyph::search, 20, ui::color(ui::ColorRole::onSurfaceVariant)),
                        QLineEdit::LeadingPosition);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &SearchPickerSheet::filter);
    contentLayout()->addWidget(m_search);

    connect(m_list, &PickRowList::rowPicked, this, &SearchPickerSheet::pick);
    contentLayout()->addWidget(m_list, 1);
    // The search box has not changed yet, so no signal has filled the list: this shows all options
    // at first.
    filter();
}

bool SearchPickerSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            m_list->moveHighlight(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The highlighted row, else the first match of what was typed.
            const int row = m_list->highlightedRow() >= 0 ? m_list->highlightedRow()
                            : !m_search->text().trimmed().isEmpty() && !m_list->rows().isEmpty() ? 0
                                                                                                 : -1;
            // With an empty search and no highlight the row is -1, and Enter goes on to the base
            // class.
            if (row >= 0) {
                pick(row);
                return true;
            }
        }
    }
    return BottomSheet::eventFilter(watched, event);
}

void SearchPickerSheet::filter()
{
    // The default rules give neither a none row nor a create row. pick relies on that: each row
    // then carries a real item index. m_selected is an index into the items, so it stays right
    // however the rows are filtered.
    m_list->setRows(pickRows(m_items, m_search->text(), PickRowRules{}), m_selected);
}

void SearchPickerSheet::pick(int row)
{
    if (row < 0 || row >= m_list->rows().size())
        return;
    *m_result = m_options.at(m_list->rows().at(row).item).value;
    accept();
}

QCoro::Task<std::optional<QString>> showSearchPicker(QWidget *context, QList<PickOption> options,
                                                     std::optional<QString> selected, QString title)
{
    // Held jointly with the sheet, so it can still be read after the sheet has gone. It stays
    // empty when the sheet ends without a pick.
    auto result = std::make_shared<std::optional<QString>>();
    auto *sheet = new SearchPickerSheet(context, std::move(options), std::move(selected), title, result);
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    co_await std::move(ended);
    co_return *result;
}

} // namespace tandivo
