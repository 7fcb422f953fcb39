#include "shared/bottom_sheet.h"

#include "shared/ui/frame_input.h"

#include "core/async.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace tandivo {

namespace {

// Dims the window behind the sheet and closes the sheet when clicked.
class Backdrop : public QWidget
{
public:
    Backdrop(QWidget *window, BottomSheet *sheet) : QWidget(window), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("sheetBackdrop"));
        setAttribute(Qt::WA_StyledBackground);
    }
    bool dismissible = true;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        if (dismissible && m_sheet)
            m_sheet->dismiss();
    }

private:
    QPointer<BottomSheet> m_sheet;
};

QCoro::Task<> askDiscard(QWidget *parent, std::function<void(bool)> then)
{
    ui::Question question = ui::discardQuestion();
    const bool discard = co_await ui::confirm(parent, std::move(question));
    then(discard);
}

} // namespace

BottomSheet::BottomSheet(QWidget *context)
    : QFrame(context->window()), m_window(context->window()), m_backdrop(new Backdrop(m_window, this)),
      m_inner(new QWidget), m_content(new QVBoxLayout(m_inner))
{
    setObjectName(QStringLiteral("bottomSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    // What does not fit scrolls, never squeezed: the sheet is at most 90% of its window.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sheetScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_inner->setObjectName(QStringLiteral("sheetBody"));
    scroll->setWidget(m_inner);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    m_content->setContentsMargins(16, 12, 16, 16);
    m_inner->installEventFilter(this);
    m_backdrop->hide();
    hide();
    m_window->installEventFilter(this);
    // The sheet belongs to the page that opened it: when that page goes (a
    // sign-out replaces every page), the sheet closes unanswered.
    if (context != m_window)
        connect(context, &QObject::destroyed, this, &BottomSheet::reject, Qt::QueuedConnection);
}

BottomSheet::~BottomSheet()
{
    if (m_window)
        m_window->removeEventFilter(this);
    delete m_backdrop;
}

void BottomSheet::addDragHandle()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("dragHandle"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    auto *bar = new QWidget(row);
    bar->setObjectName(QStringLiteral("dragHandleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedSize(32, 4);
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    m_content->addWidget(row);
}

void BottomSheet::setHeightFactor(double f)
{
    m_heightFactor = f;
    if (m_open)
        place();
}

void BottomSheet::setDismissible(bool on)
{
    m_dismissible = on;
    if (m_backdrop)
        static_cast<Backdrop *>(m_backdrop.data())->dismissible = on;
}

void BottomSheet::open()
{
    if (m_open || m_done)
        return;
    m_open = true;
    // Focus goes back here when the sheet closes, not to whichever field
    // comes next in the window (which would select that field's text).
    if (QWidget *focused = m_window->focusWidget(); focused && !isAncestorOf(focused))
        m_returnFocus = focused;
    static_cast<Backdrop *>(m_backdrop.data())->dismissible = m_dismissible;
    place();
    m_backdrop->show();
    m_backdrop->raise();
    show();
    raise();
    // The first field takes the focus, else the first control that takes it
    // other than a button, else the sheet itself: a sheet never opens with a
    // key press away from an action (checking out, taking money, cancelling);
    // Tab reaches its buttons. The window's focus chain also runs through
    // widgets outside the sheet.
    if (ui::focusFirstField(this))
        return;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QAbstractButton *>(w)) {
            w->setFocus();
            return;
        }
    }
    setFocus();
}

void BottomSheet::done(int result)
{
    if (m_done)
        return;
    m_done = true;
    m_open = false;
    m_result = result;
    if (m_returnFocus && m_returnFocus->isVisible() && m_returnFocus->isEnabled())
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    hide();
    m_backdrop->hide();
    Q_EMIT finished(result);
    deleteLater();
}

BottomSheet *BottomSheet::current(const QWidget *context)
{
    if (!context)
        return nullptr;
    const auto sheets = context->window()->findChildren<BottomSheet *>(Qt::FindDirectChildrenOnly);
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it)
        if ((*it)->isOpen())
            return *it;
    return nullptr;
}

void BottomSheet::place()
{
    const QRect r = m_window->rect();
    m_backdrop->setGeometry(r);
    const int w = std::min(r.width(), 720);
    int h;
    if (m_heightFactor > 0)
        h = int(r.height() * std::min(1.0, m_heightFactor));
    else
        h = std::min(contentHeight(w), int(r.height() * 0.9));
    setGeometry((r.width() - w) / 2, r.height() - h, w, h);
}

int BottomSheet::contentHeight(int width) const
{
    // The scrolled body's own height at this width: the scroll area's hint is capped.
    const int inner = m_content->hasHeightForWidth() ? m_content->totalHeightForWidth(width)
                                                     : m_content->totalSizeHint().height();
    const QMargins margins = layout()->contentsMargins();
    return inner + margins.top() + margins.bottom();
}

void BottomSheet::dismiss()
{
    if (m_done || m_asking || !m_dismissible)
        return;
    if (!ui::holdsTypedNumber(this)) {
        reject();
        return;
    }
    m_asking = true;
    QPointer<BottomSheet> self(this);
    startDetached(askDiscard(this, [self](bool discard) {
        if (!self)
            return;
        self->m_asking = false;
        if (discard)
            self->reject();
    }));
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_open)
        place();
    // A field or an error line shown: a sheet sized to its content grows with it.
    if (watched == m_inner && event->type() == QEvent::LayoutRequest && m_open && m_heightFactor <= 0)
        place();
    return QFrame::eventFilter(watched, event);
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Taken either way: passed on, it would leave the page under the sheet.
        dismiss();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tandivo
