#include "shared/bottom_sheet.h"

#include <QEvent>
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
        setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 90);"));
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
    setStyleSheet(QStringLiteral("QFrame#bottomSheet { background: palette(window);"
                                 " border-top-left-radius: 16px; border-top-right-radius: 16px; }"));
    setFocusPolicy(Qt::StrongFocus);
    m_content->setContentsMargins(16, 12, 16, 16);
    m_backdrop->hide();
    hide();
    m_window->installEventFilter(this);
    // Raising reorders the window's children: a window destroyed while the
    // sheet is open may delete the backdrop first.
    connect(m_backdrop, &QObject::destroyed, this, [this] { m_backdrop = nullptr; });
}

BottomSheet::~BottomSheet()
{
    if (m_window)
        m_window->removeEventFilter(this);
    delete m_backdrop;
}

void BottomSheet::setHeightFactor(double f)
{
    m_heightFactor = f;
    if (m_open)
        place();
}

void BottomSheet::open()
{
    if (m_open || m_done)
        return;
    m_open = true;
    static_cast<Backdrop *>(m_backdrop)->dismissible = m_dismissible;
    place();
    m_backdrop->show();
    m_backdrop->raise();
    show();
    raise();
    // Focus the first control that takes it, else the sheet itself.
    if (QWidget *w = nextInFocusChain(); w && isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
        w->setFocus();
    else
        setFocus();
}

void BottomSheet::done(int result)
{
    if (m_done)
        return;
    m_done = true;
    m_open = false;
    m_result = result;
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
    if (event->key() == Qt::Key_Escape && m_dismissible) {
        reject();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tandivo
