/*
 * Lays out a page as an app bar above a body column, and floats a button over it outside any
 * layout. Because no layout holds the button, an event filter on both the page and the button
 * works out its place again when either changes. Choosing a row by click or by activation ends in
 * the same callback.
 */
#include "shared/ui/list_page.h"

#include "shared/app_bar.h"
#include "shared/ui/buttons.h"

#include <QEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::ui {

namespace {

// Keeps the button over its page's lower right corner as the page resizes.
class FloatOver : public QObject
{
public:
    // Owned by the button, so the filter goes when the button does.
    FloatOver(QPushButton *button, QWidget *page) : QObject(button), m_button(button), m_page(page)
    {
        page->installEventFilter(this);
        button->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool page =
            watched == m_page && (event->type() == QEvent::Resize || event->type() == QEvent::Show);
        // The style sheet's padding and font are the button's once it shows.
        const bool look =
            watched == m_button && (event->type() == QEvent::Show || event->type() == QEvent::StyleChange ||
                                    event->type() == QEvent::FontChange);
        if (page || look)
            place();
        // False passes the event on: the page and the button still have to handle it themselves.
        return false;
    }

private:
    void place()
    {
        // A button with a text is as wide as its text ("Start a count"); a round one keeps its size.
        if (m_button->minimumSize() != m_button->maximumSize()) {
            // Before polishing, sizeHint() may miss the style sheet's font and padding and cut the
            // text.
            m_button->ensurePolished();
            m_button->resize(m_button->sizeHint().expandedTo(m_button->minimumSize()));
        }
        // On a page of 800 by 600, a button of 56 by 56 lands at x = 800 - 56 - 32 = 712 and y =
        // 600 - 56 - 28 = 516.
        m_button->move(m_page->width() - m_button->width() - 32, m_page->height() - m_button->height() - 28);
        m_button->raise();
    }

    QPushButton *m_button;
    QWidget *m_page;
};

} // namespace

ListPageParts layoutListPage(QWidget *page, const QString &title, QWidget *search, RecordListView *list,
                             const QString &addName)
{
    auto *bar = new AppBar(title, page);
    bar->addBackButton();

    QPushButton *add = button(ButtonRole::filled, addName, QString(), page, Glyph::add);
    // Equal minimum and maximum sizes are how place() knows to leave this button's size alone.
    add->setFixedSize(56, 56);
    add->setIconSize(QSize(28, 28));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(8);
    body->addWidget(search);
    body->addWidget(list, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
    // Comes after the layout has taken in the search and the list, so that raise() puts the button
    // above them.
    new FloatOver(add, page);
    return {bar, body, add};
}

void keepFloating(QPushButton *button, QWidget *page)
{
    new FloatOver(button, page);
}

void onRecordChosen(RecordListView *list, QObject *context, std::function<void(int sourceRow)> open)
{
    QObject::connect(list, &RecordListView::recordActivated, context, open);
    // A click reports the row as the table shows it, hence sourceRow(); recordActivated hands its
    // row to `open` unchanged.
    QObject::connect(list->table(), &QTableView::clicked, context,
                     [list, open](const QModelIndex &index) { open(list->sourceRow(index.row())); });
}

} // namespace tandivo::ui
