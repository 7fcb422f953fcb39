/*
 * Joins a line edit to a list that floats in the window, and reports picks through callbacks. Key
 * presses, focus changes and new items lead to refreshRows, which matches at once for a short list
 * and on another thread for a long one, and showRows then fills and places the list. Two counters,
 * one for item lists and one for matches, tell a late answer from the current one. The text is
 * only a display: m_valueLabel holds the value's label, and restoreLabel puts it back when the
 * user leaves or has picked. Callbacks may replace the items or destroy the field, so state is
 * copied first and the field checked afterwards.
 */
#include "shared/pickers/search_picker_field.h"

#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include "core/async.h"
#include "core/off_thread.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tandivo {

namespace {
constexpr int kListMaxWidth = 420;
constexpr int kListMaxHeight = 320;
constexpr int kListMinWidth = 240;

// The first row that holds an item, once something is typed; -1 otherwise.
int firstItemRow(const QList<PickRow> &rows, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return -1;
    // Skips the none and create rows, so Enter without a highlight neither clears nor creates.
    // With the rows none, Milk, create the answer is 1; with a create row alone it is -1.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).kind == PickRow::Kind::item)
            return i;
    }
    return -1;
}

} // namespace

SearchPickerField::SearchPickerField(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("searchPickerField"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_label->setObjectName(QStringLiteral("pickerLabel"));
    m_label->setTextFormat(Qt::PlainText);
    ui::setTextRole(m_label, ui::TextRole::label);
    m_label->setBuddy(m_edit);
    m_label->hide();
    layout->addWidget(m_label);

    m_edit->setObjectName(QStringLiteral("pickerText"));
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    m_row->addWidget(m_edit, 1);
    layout->addLayout(m_row);
    setDense(false);

    // Trailing actions sit from the edge inwards: the arrow at the end, the cross before it.
    m_arrow =
        m_edit->addAction(icons::icon(Glyph::arrowDropDown, 22, ui::color(ui::ColorRole::onSurfaceVariant)),
                          QLineEdit::TrailingPosition);
    m_arrow->setObjectName(QStringLiteral("pickerArrow"));
    // Setting the focus lists the rows through the FocusIn event, but a field that already has the
    // focus gets no such event. The explicit refresh opens the list in that case.
    connect(m_arrow, &QAction::triggered, this, [this] {
        m_edit->setFocus(Qt::OtherFocusReason);
        refreshRows();
    });
    m_clear = m_edit->addAction(icons::icon(Glyph::close, 18, ui::color(ui::ColorRole::onSurfaceVariant)),
                                QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("pickerClear"));
    m_clear->setToolTip(tr("Clear"));
    connect(m_clear, &QAction::triggered, this, &SearchPickerField::clearChoice);

    // textEdited comes only from the user's edits, so setText in restoreLabel or pickRow starts no
    // match. The cross listens to textChanged instead, since it must follow those changes too.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        m_typing = true;
        refreshRows();
    });
    connect(m_edit, &QLineEdit::textChanged, this, &SearchPickerField::updateClearButton);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    updateClearButton();
}

SearchPickerField::SearchPickerField(const PickerLook &look, QWidget *parent) : SearchPickerField(parent)
{
    if (!look.objectName.isEmpty())
        setObjectName(look.objectName);
    if (!look.label.isEmpty())
        setLabelText(look.label);
    if (!look.hint.isEmpty())
        setHint(look.hint);
    if (look.noneLabel)
        setNoneLabel(look.noneLabel);
    if (!look.createLabel.isEmpty())
        setCreateLabel(look.createLabel);
    if (look.dense)
        setDense(true);
}

SearchPickerField::~SearchPickerField()
{
    // The list lives in the window, not in the field.
    delete m_list;
    letGo(std::exchange(m_items, {}), std::exchange(m_callbacks, {}));
}

// What is not moved on is freed here, on the calling thread, when the parameters go out of scope.
// That covers short lists, and the callbacks of a long one unless freeAnywhere is set.
void SearchPickerField::letGo(QList<PickItem> items, Callbacks callbacks)
{
    // A long list and the records its callbacks hold (tens of thousands of
    // customers) take longer to free than a frame lasts.
    if (items.size() < offThreadItems)
        return;
    if (callbacks.freeAnywhere)
        releaseOffThread(std::make_pair(std::move(items), std::move(callbacks)));
    else
        releaseOffThread(std::move(items));
}

void SearchPickerField::setItems(QList<PickItem> items, std::optional<QString> valueLabel,
                                 Callbacks callbacks)
{
    ++m_itemsGeneration; // a list still being made for an older call is dropped
    applyItems(std::move(items), std::move(valueLabel), std::move(callbacks));
}

void SearchPickerField::setItemsFrom(std::function<QList<PickItem>()> make, qsizetype count,
                                     std::optional<QString> valueLabel, Callbacks callbacks)
{
    // 1999 items are made right here, 2000 on another thread. In the second case the old items and
    // callbacks stay in place as a pair until applyItems swaps both.
    if (count < offThreadItems) {
        setItems(make(), std::move(valueLabel), std::move(callbacks));
        return;
    }
    const quint64 generation = ++m_itemsGeneration;
    // The items and the callbacks that index them come together, later.
    m_valueLabel = valueLabel;
    if (!m_edit->hasFocus())
        restoreLabel();
    updateClearButton();
    startDetached(prepareItems(generation, std::move(make), std::move(valueLabel), std::move(callbacks)));
}

QCoro::Task<> SearchPickerField::prepareItems(quint64 generation, std::function<QList<PickItem>()> make,
                                              std::optional<QString> valueLabel, Callbacks callbacks)
{
    QPointer<SearchPickerField> self(this);
    QList<PickItem> items = co_await runOffThread(std::move(make));
    // The field may be gone after the wait, so self is tested before the member is read. letGo is
    // static and works without a field.
    if (!self || generation != m_itemsGeneration) {
        letGo(std::move(items), std::move(callbacks)); // overtaken, as long as ever
        co_return;
    }
    applyItems(std::move(items), std::move(valueLabel), std::move(callbacks));
}

void SearchPickerField::applyItems(QList<PickItem> items, std::optional<QString> valueLabel,
                                   Callbacks callbacks)
{
    // Rows matched in the old list index it: a match still running is dropped,
    // and the rows on show go, so that a click cannot choose by an old index.
    // An Enter that waited is kept for the new rows.
    const bool enter = m_enterPending;
    // Both flags are read before the lines below reset what they depend on: dropPendingMatch
    // clears the waiting Enter, and hiding the list ends the browsing.
    const bool browsing = m_list && m_list->isVisible();
    dropPendingMatch();
    m_itemsAwaited = false;
    if (m_list) {
        m_list->hide();
        m_list->setRows({});
    }
    letGo(std::exchange(m_items, std::move(items)), std::exchange(m_callbacks, std::move(callbacks)));
    m_valueLabel = std::move(valueLabel);
    // While the user types or browses the rows, the text is theirs; otherwise it shows the value.
    if (m_edit->hasFocus() && (m_typing || browsing || enter)) {
        refreshRows();
        // A long list has only started its match here, so the Enter is armed again for
        // matchOffThread to take. A short list already shows its rows and is picked from now. If
        // nothing matched, the Enter lapses.
        if (enter && m_matchPending)
            m_enterPending = true;
        else if (enter && m_list && m_list->isVisible())
            pickTyped();
    } else {
        restoreLabel();
    }
    updateClearButton();
}

// The flag lasts until applyItems clears it. dropPendingMatch leaves it alone, so a user who
// leaves the field and returns still waits for the items.
void SearchPickerField::awaitItems()
{
    m_itemsAwaited = true;
}

PickRowList *SearchPickerField::rowList() const
{
    return m_list;
}

void SearchPickerField::setHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

void SearchPickerField::setLabelText(const QString &label)
{
    m_label->setText(ui::withoutMnemonic(label)); // it has a buddy
    m_label->setVisible(!label.isEmpty());
}

void SearchPickerField::setNoneLabel(std::optional<QString> label)
{
    // Counts from the next match on; rows already on show are not rebuilt.
    m_rules.noneLabel = std::move(label);
}

void SearchPickerField::setCreateLabel(const QString &label)
{
    m_rules.createLabel = label;
}

QToolButton *SearchPickerField::addSideButton(Glyph glyph, const QString &objectName, const QString &toolTip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(icons::icon(glyph, 22, ui::color(ui::ColorRole::primary)));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    // Tab goes from field to field: the create row offers the same by keyboard.
    button->setFocusPolicy(Qt::NoFocus);
    m_row->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

void SearchPickerField::setDense(bool dense)
{
    m_edit->setMinimumHeight(dense ? 30 : 40);
}

// Watches two objects: the line edit, for focus and keys, and the window that holds the list, for
// its size. Returning true keeps a key from the line edit; whatever is not handled goes on to it
// as usual.
bool SearchPickerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason &&
                !m_edit->text().isEmpty())
                QTimer::singleShot(0, m_edit, &QLineEdit::selectAll); // after the click placed the cursor
            refreshRows();
            break;
        case QEvent::FocusOut:
            // A context menu does not leave the field.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
                m_typing = false;
                dropPendingMatch();
                hideList();
                restoreLabel();
            }
            break;
        case QEvent::ShortcutOverride:
            // Escape closes the open list before any shortcut of the page sees it.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_list && m_list->isVisible()) {
                // Accepting only claims the key. Qt then delivers it as an ordinary KeyPress, and
                // the Escape branch there closes the list.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool shown = m_list && m_list->isVisible();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                // With the list closed, the first arrow key only opens it; the highlight moves
                // from the next one on.
                if (!shown)
                    refreshRows();
                else
                    m_list->moveHighlight(key == Qt::Key_Down ? 1 : -1);
                return true;
            }
            if ((m_matchPending || m_itemsAwaited) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                // The rows on show are for an older text, or none came yet: wait for this one's.
                m_enterPending = true;
                return true;
            }
            // When pickTyped finds no row, as with an empty text and no highlight, Enter falls
            // through to the line edit.
            if (shown && (key == Qt::Key_Return || key == Qt::Key_Enter) && pickTyped())
                return true;
            if (key == Qt::Key_Escape && (shown || m_matchPending || m_enterPending)) {
                dropPendingMatch();
                hideList();
                return true;
            }
            break;
        }
        default:
            break;
        }
    } else if (m_list && watched == m_list->parentWidget() && event->type() == QEvent::Resize &&
               m_list->isVisible()) {
        placeList();
    }
    return QWidget::eventFilter(watched, event);
}

void SearchPickerField::refreshRows()
{
    if (!m_edit->hasFocus()) {
        dropPendingMatch();
        hideList();
        return;
    }
    PickRowRules rules = m_rules;
    rules.canCreate = bool(m_callbacks.create);
    // Raised for short lists too, so that a match still running for an earlier, longer list cannot
    // replace the rows shown below.
    ++m_matchGeneration;
    if (m_items.size() >= offThreadItems) {
        m_matchPending = true;
        // The list is handed over by value. QList shares its data until one side changes, so this
        // copies no items, and the match keeps reading the same list even if m_items is replaced
        // meanwhile.
        startDetached(matchOffThread(m_matchGeneration, m_items, m_edit->text(), std::move(rules)));
        return;
    }
    m_matchPending = false;
    showRows(pickRows(m_items, m_edit->text(), rules));
}

QCoro::Task<> SearchPickerField::matchOffThread(quint64 generation, QList<PickItem> items, QString text,
                                                PickRowRules rules)
{
    QPointer<SearchPickerField> self(this);
    auto match = [items = std::move(items), text = std::move(text), rules = std::move(rules)] {
        return pickRows(items, text, rules);
    };
    QList<PickRow> rows = co_await runOffThread(std::move(match));
    if (!self || generation != m_matchGeneration)
        co_return; // a newer text, list or leaving came meanwhile
    m_matchPending = false;
    const bool enter = std::exchange(m_enterPending, false);
    showRows(std::move(rows));
    // showRows leaves the list hidden when the focus is gone or nothing matched, so a visible list
    // means there are rows for the Enter to pick from.
    if (enter && m_list && m_list->isVisible())
        pickTyped();
}

// Needs an existing list; the callers check that it is visible first. A highlight wins over the
// typed text, and is the only way for Enter to reach the none or create row.
bool SearchPickerField::pickTyped()
{
    const int row = m_list->highlightedRow() >= 0 ? m_list->highlightedRow()
                                                  : firstItemRow(m_list->rows(), m_edit->text());
    if (row < 0)
        return false;
    pickRow(row);
    return true;
}

void SearchPickerField::dropPendingMatch()
{
    // A running match is not stopped. Its number no longer fits, so matchOffThread throws the
    // answer away when it lands.
    ++m_matchGeneration;
    m_matchPending = false;
    m_enterPending = false;
}

void SearchPickerField::showRows(QList<PickRow> rows)
{
    if (!m_edit->hasFocus()) {
        hideList();
        return;
    }
    if (rows.isEmpty()) {
        hideList();
        return;
    }
    // The list is a child of the window so that it can reach beyond the field's own area. If the
    // field has moved to another window since, the list is made anew there.
    if (!m_list || m_list->parentWidget() != window()) {
        delete m_list;
        m_list = new PickRowList(window());
        m_list->setObjectName(QStringLiteral("pickerRows"));
        connect(m_list, &PickRowList::rowPicked, this, &SearchPickerField::pickRow);
        window()->installEventFilter(this);
    }
    // The rows go in before placeList, which takes the height from them.
    m_list->setRows(std::move(rows));
    placeList();
    m_list->show();
    m_list->raise();
}

void SearchPickerField::placeList()
{
    QWidget *win = m_list->parentWidget();
    const QPoint top = m_edit->mapTo(win, QPoint(0, 0));
    const QPoint below = top + QPoint(0, m_edit->height());
    // A field 100 wide gets a list of 240, one 600 wide a list of 420. The next line then cuts
    // that to the room between the field's left edge and the window's right edge, but never below
    // 1.
    int width = std::min(kListMaxWidth, std::max(m_edit->width(), kListMinWidth));
    width = std::max(1, std::min(width, win->width() - below.x()));
    const int height = std::min(kListMaxHeight, m_list->contentHeight());
    const int roomBelow = win->height() - below.y();
    // The list goes above only if it does not fit below and there is more room above. In a window
    // 600 high with the field from 500 to 540, a list of 200 has 60 below, so it starts at 300. A
    // list taller than the room above starts at 0.
    const int y = height > roomBelow && top.y() > roomBelow ? std::max(0, top.y() - height) : below.y();
    m_list->setGeometry(below.x(), y, width, height);
}

void SearchPickerField::hideList()
{
    if (m_list)
        m_list->hide();
}

void SearchPickerField::pickRow(int row)
{
    if (!m_list || row < 0 || row >= m_list->rows().size())
        return;
    // A copy, because the callbacks below may lead to applyItems, which empties the list's rows.
    const PickRow picked = m_list->rows().at(row);
    QPointer<SearchPickerField> self(this);
    switch (picked.kind) {
    case PickRow::Kind::item: {
        // Shows the pick while the owner is told. settle then puts back m_valueLabel, so the title
        // stays only if the owner has set it as the new value; otherwise the former label returns.
        m_edit->setText(picked.title);
        // A copy: the owner may set new options (and callbacks) while told.
        const auto choose = m_callbacks.chooseItem;
        if (choose)
            choose(picked.item);
        break;
    }
    case PickRow::Kind::none: {
        const auto choose = m_callbacks.chooseNone;
        if (choose)
            choose();
        if (self)
            m_edit->clear();
        break;
    }
    case PickRow::Kind::create: {
        // Read before leave(), which overwrites the typed text with the value's label.
        const QString query = pickQuery(m_edit->text());
        leave();
        startDetached(create(query));
        return;
    }
    }
    if (self)
        settle();
}

void SearchPickerField::settle()
{
    m_typing = false;
    dropPendingMatch(); // a match still running must not open the list again
    hideList();
    restoreLabel();
    // Typing again searches afresh.
    m_edit->selectAll();
}

void SearchPickerField::leave()
{
    dropPendingMatch();
    m_edit->clearFocus();
    hideList();
    restoreLabel();
}

void SearchPickerField::clearChoice()
{
    m_edit->clear();
    QPointer<SearchPickerField> self(this);
    const auto choose = m_callbacks.chooseNone;
    if (choose)
        choose();
    // clear() emits no textEdited, so the rows for the empty text are asked for here. Without the
    // focus this only hides the list.
    if (self)
        refreshRows();
}

QCoro::Task<> SearchPickerField::create(QString query)
{
    // A copy, so that the function outlives new callbacks set while the create is running.
    const auto make = m_callbacks.create;
    if (!make)
        co_return;
    QPointer<SearchPickerField> self(this);
    // A failed create shows why and puts the value's label back.
    auto onFailure = ui::OnFailure::handle([self](const ui::Failure &f) {
        if (!self)
            return;
        self->restoreLabel();
        showErrorSnackBar(self, f.message);
    });
    QCoro::Task<std::optional<Created>> making = make(std::move(query));
    std::optional<std::optional<Created>> created =
        co_await ui::guarded(this, std::move(making), std::move(onFailure));
    // Two layers: an empty outer optional means that no result came back, an empty inner one that
    // the create ran but yielded no item. Only the second restores the label here; a failure does
    // so in its handler.
    if (!created)
        co_return;
    if (!*created) {
        restoreLabel();
        co_return;
    }
    if ((*created)->choose)
        (*created)->choose();
    // Checked again because choose() may have destroyed the field. Only the text changes here;
    // m_valueLabel is left for the owner to set through the options.
    if (self)
        m_edit->setText((*created)->label);
}

void SearchPickerField::restoreLabel()
{
    m_edit->setText(m_valueLabel.value_or(QString()));
    updateClearButton();
}

void SearchPickerField::updateClearButton()
{
    // A value with an emptied text still shows the cross. As m_valueLabel can change while the
    // text does not, its setters call this themselves instead of relying on textChanged.
    m_clear->setVisible(m_valueLabel.has_value() || !m_edit->text().isEmpty());
}

} // namespace tandivo
