#pragma once

// A text field with a list of matching items under it, for picking one record
// (product, customer, supplier, account ...) out of a list the form already
// holds. It can offer a row that clears the choice and a row that creates an
// item from the typed text. It never changes its value itself: the owner is
// told each choice and sets the options again with the new value.
//
//     auto *field = new SearchPickerField({.objectName = QStringLiteral("customer"),
//                                          .noneLabel = tr("Walk-in (no customer)")}, this);
//     field->setOptions<Customer>(customers, current, {
//         .labelOf = [](const Customer &c) { return c.name; },
//         .searchTextOf = [](const Customer &c) { return c.phone + u' ' + c.email; },
//         .onChanged = [this](std::optional<Customer> c) { choose(std::move(c)); },
//     });
//
// The list floats inside the window under the field (at most 420 by 320) and
// shows while the field has focus and something matches. A pick keeps the
// focus in the field (Tab goes on to the next one): its clear and arrow
// buttons, and the buttons beside it (addSideButton), are for the mouse and
// no Tab stops. The hooks that make texts
// may run on another thread (for long lists). Leaving the field puts back the
// label of the current value.

#include "shared/icons.h"
#include "shared/pickers/pick_rows.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tandivo {

class PickRowList;

// How a SearchPickerField reads and reports items of type T. With a long
// list the hooks are let go on another thread: capture plain pointers,
// QPointers and values, never a model index or an object of a thread.
template <typename T> struct PickerHooks
{
    // The item's name: the field's text when chosen, the row title, the main search text. Required.
    std::function<QString(const T &)> labelOf;
    // Further text the search matches (codes, barcodes, phone, e-mail); never shown.
    std::function<QString(const T &)> searchTextOf;
    // The second line of a row.
    std::function<QString(const T &)> subtitleOf;
    // Told each new choice; none means no item. Required.
    std::function<void(std::optional<T>)> onChanged;
    // When given, a create row is offered; called with the query, yields the new item or none.
    std::function<QCoro::Task<std::optional<T>>(QString)> onCreate;
};

// How a field reads before it has options; what is left empty is not set.
struct PickerLook
{
    QString objectName;
    QString label; // the caption above the field
    QString hint;
    std::optional<QString> noneLabel;
    QString createLabel;
    bool dense = false;
};

class SearchPickerField : public QWidget
{
    Q_OBJECT
public:
    explicit SearchPickerField(QWidget *parent = nullptr);
    SearchPickerField(const PickerLook &look, QWidget *parent);
    ~SearchPickerField() override;

    // Every item that can be picked, in the order the rows show, and the item
    // chosen now. Call again whenever the options or the value change.
    template <typename T> void setOptions(QList<T> options, std::optional<T> value, PickerHooks<T> hooks);

    // The hint shown in the empty field.
    void setHint(const QString &hint);
    // The caption above the field (none when empty).
    void setLabelText(const QString &label);
    // When set, the list starts with a row of that text (in italics) that clears the choice.
    void setNoneLabel(std::optional<QString> label);
    // The create row's text; its first "%s" is replaced by the typed text.
    void setCreateLabel(const QString &label);
    // A compact field.
    void setDense(bool dense);
    // A button beside the text ("New supplier" opening the full form), for
    // the mouse: Tab passes it by, and the create row offers the keyboard
    // the same. Wired by the owner.
    QToolButton *addSideButton(Glyph glyph, const QString &objectName, const QString &toolTip);

    QLineEdit *lineEdit() const { return m_edit; }
    // The list under the field; exists once it was first shown.
    PickRowList *rowList() const;

    // A created item as the field sees it: its label, and the step that
    // tells the owner about it.
    struct Created
    {
        QString label;
        std::function<void()> choose;
    };
    struct Callbacks
    {
        std::function<void(qsizetype)> chooseItem; // index into the items
        std::function<void()> chooseNone;
        std::function<QCoro::Task<std::optional<Created>>(QString)> create;
        // Set by setOptions, whose callbacks hold only the field's copy of the
        // options and the hooks: a long list's may be freed on another thread.
        // Others' stay on this one (a captured model index is not safe elsewhere).
        bool freeAnywhere = false;
    };
    // The untyped form of setOptions.
    void setItems(QList<PickItem> items, std::optional<QString> valueLabel, Callbacks callbacks);
    // As setItems, the items made by `make`; for `count` items or more that
    // runs off the interface thread (tens of thousands of customers), the
    // value's label shows at once, and the newest call wins.
    void setItemsFrom(std::function<QList<PickItem>()> make, qsizetype count,
                      std::optional<QString> valueLabel, Callbacks callbacks);

    // The owner is making the items: Enter waits for them (a scanner's code
    // and Enter come before they do), and the next setItems picks by it.
    void awaitItems();

    // From this many items on, the items are made and matched off the
    // interface thread; an answer for an older text or list is dropped.
    static constexpr qsizetype offThreadItems = 2000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyItems(QList<PickItem> items, std::optional<QString> valueLabel, Callbacks callbacks);
    static void letGo(QList<PickItem> items, Callbacks callbacks);
    QCoro::Task<> prepareItems(quint64 generation, std::function<QList<PickItem>()> make,
                               std::optional<QString> valueLabel, Callbacks callbacks);
    void refreshRows();
    QCoro::Task<> matchOffThread(quint64 generation, QList<PickItem> items, QString text, PickRowRules rules);
    void showRows(QList<PickRow> rows);
    // Enter on what is typed: the highlighted row, else the first match; false when none.
    bool pickTyped();
    void dropPendingMatch();
    void placeList();
    void hideList();
    void pickRow(int row);
    // After a pick: the list goes, the text is the value's label, and the
    // focus stays, for Tab to go on to the next field.
    void settle();
    // Gives up the focus; the text goes back to the value's label.
    void leave();
    void clearChoice();
    QCoro::Task<> create(QString query);
    void restoreLabel();
    void updateClearButton();

    QLabel *m_label;
    QLineEdit *m_edit;
    QHBoxLayout *m_row;
    QAction *m_clear;
    QAction *m_arrow;
    QPointer<PickRowList> m_list;
    QList<PickItem> m_items;
    std::optional<QString> m_valueLabel;
    Callbacks m_callbacks;
    PickRowRules m_rules;
    bool m_typing = false;
    quint64 m_itemsGeneration = 0;
    quint64 m_matchGeneration = 0;
    bool m_matchPending = false;
    bool m_enterPending = false; // Enter came while a match ran: taken when it lands
    bool m_itemsAwaited = false; // awaitItems: no rows to pick from until setItems
};

namespace detail {

template <typename T> struct PickerBinding
{
    QList<T> options;
    PickerHooks<T> hooks;
};

template <typename T>
QCoro::Task<std::optional<SearchPickerField::Created>> createThrough(std::shared_ptr<PickerBinding<T>> b,
                                                                     QString query)
{
    std::optional<T> item = co_await b->hooks.onCreate(std::move(query));
    if (!item)
        co_return std::nullopt;
    QString label = b->hooks.labelOf(*item);
    co_return SearchPickerField::Created{std::move(label),
                                         [b, it = std::move(*item)] { b->hooks.onChanged(it); }};
}

} // namespace detail

template <typename T>
void SearchPickerField::setOptions(QList<T> options, std::optional<T> value, PickerHooks<T> hooks)
{
    // Shared with the callbacks, so that a running create keeps what it needs
    // even when the owner sets new options meanwhile.
    auto bound = std::make_shared<detail::PickerBinding<T>>(
        detail::PickerBinding<T>{std::move(options), std::move(hooks)});
    const PickerHooks<T> &s = bound->hooks;

    // May run on another thread: the hooks that make texts must be plain functions of the item.
    auto makeItems = [bound] {
        const PickerHooks<T> &h = bound->hooks;
        QList<PickItem> items;
        items.reserve(bound->options.size());
        for (const T &o : bound->options)
            items.append(PickItem{h.labelOf(o), h.searchTextOf ? h.searchTextOf(o) : QString(),
                                  h.subtitleOf ? h.subtitleOf(o) : QString()});
        return items;
    };

    Callbacks callbacks;
    callbacks.freeAnywhere = true;
    callbacks.chooseItem = [bound](qsizetype i) { bound->hooks.onChanged(bound->options.at(i)); };
    callbacks.chooseNone = [bound] { bound->hooks.onChanged(std::nullopt); };
    if (s.onCreate)
        callbacks.create = [bound](QString query) {
            return detail::createThrough<T>(bound, std::move(query));
        };
    std::optional<QString> valueLabel;
    if (value)
        valueLabel = s.labelOf(*value);
    const qsizetype count = bound->options.size();
    setItemsFrom(std::move(makeItems), count, std::move(valueLabel), std::move(callbacks));
}

} // namespace tandivo
