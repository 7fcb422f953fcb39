#include "shared/bottom_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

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
            m_sheet->reject();
    }

private:
    QPointer<BottomSheet> m_sheet;
};

} // namespace

BottomSheet::BottomSheet(QWidget *context)
    : QFrame(context->window()), m_window(context->window()), m_backdrop(new Backdrop(m_window, this)),
      m_content(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("bottomSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    m_content->setContentsMargins(16, 12, 16, 16);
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
    // Focus the first control that takes it, else the sheet itself. The
    // window's focus chain also runs through widgets outside the sheet.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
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
    int h;
    if (m_heightFactor > 0)
        h = int(r.height() * std::min(1.0, m_heightFactor));
    else
        h = std::min(sizeHint().height(), int(r.height() * 0.9));
    const int w = std::min(r.width(), 720);
    setGeometry((r.width() - w) / 2, r.height() - h, w, h);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_open)
        place();
    return QFrame::eventFilter(watched, event);
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Taken either way: passed on, it would leave the page under the sheet.
        if (m_dismissible)
            reject();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tandivo
