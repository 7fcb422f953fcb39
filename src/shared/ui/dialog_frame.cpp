/*
 * Lays out a dialog as a card with title, body, failure line and buttons, either as a window or
 * over its page, and runs its life from open() to accept or reject. The confirm button leads to
 * confirm(), which may start runAction(); Escape, the close button and the scrim lead to
 * dismissAsking(). Both paths share the busy state, which reject() checks as well. For windows,
 * layout requests, showing and resizing feed a height fit that grows the dialog and later lets it
 * shrink back.
 */
#include "shared/ui/dialog_frame.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/frame_input.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include "core/async.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::ui {

namespace {

constexpr int kWindowMargin = 80;
constexpr int kLeastWidth = 280;

int widthOf(DialogWidth width)
{
    switch (width) {
    case DialogWidth::narrow:
        return 360;
    case DialogWidth::regular:
        return 420;
    case DialogWidth::wide:
        return 440;
    case DialogWidth::content:
        return 360;
    }
    return 420;
}

} // namespace

// Members are initialised in their declared order, so m_card must stay declared before the title,
// body and failure line that take it as parent. In the page a parent is required: its resizes are
// watched here and open() covers its rectangle.
DialogFrame::DialogFrame(QWidget *parent, const DialogSetup &setup)
    : QDialog(parent), m_presentation(setup.presentation), m_card(new QFrame(this)), m_head(new QHBoxLayout),
      m_title(wrappedLabel(setup.title, TextRole::title, m_card, setup.titleName)),
      m_bodyWidget(new QWidget(m_card)), m_body(new QVBoxLayout(m_bodyWidget)),
      m_failure(wrappedLabel(QString(), TextRole::error, m_card, QStringLiteral("dialogFailure"))),
      m_buttons(new QHBoxLayout)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    m_card->setObjectName(QStringLiteral("dialogCard"));

    m_column = new QVBoxLayout(m_card);
    m_column->setContentsMargins(24, 24, 24, 16);
    m_column->setSpacing(12);
    m_head->setSpacing(8);
    m_head->addWidget(m_title, 1);
    m_column->addLayout(m_head);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    m_column->addWidget(m_bodyWidget, 1);
    m_failure->hide();
    m_column->addWidget(m_failure);
    m_buttons->setSpacing(8);
    m_buttons->addStretch(1);
    m_column->addSpacing(4);
    m_column->addLayout(m_buttons);

    auto *outer = new QVBoxLayout(this);
    if (m_presentation == Presentation::inPage) {
        // A plain child of the page: a QDialog would otherwise be a window of its own.
        setWindowFlags(Qt::Widget);
        setAttribute(Qt::WA_DeleteOnClose);
        setProperty("presentation", QStringLiteral("inPage"));
        setSurfaceRole(m_card, SurfaceRole::elevatedCard);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        // With 100 parts against 1 on each side, the card takes nearly all the width up to its
        // maximum, and the stretches share what is left.
        row->addWidget(m_card, 100);
        row->addStretch(1);
        outer->addStretch(1);
        outer->addLayout(row);
        outer->addStretch(1);
        parent->installEventFilter(this);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_card);
        // event() sees only the dialog's own layout requests; those of the card are caught in
        // eventFilter().
        m_card->installEventFilter(this);
    }
    applyWidth(setup);
}

void DialogFrame::applyWidth(const DialogSetup &setup)
{
    // The window caps the named width: wide asks for 440, but a 500 px window leaves 500 - 80 =
    // 420. A 300 px window would leave 220, so the least width of 280 applies.
    const int wanted = widthOf(setup.width);
    const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    const int room = window ? std::max(kLeastWidth, window->width() - kWindowMargin) : wanted;
    const int width = std::min(wanted, room);
    if (setup.width == DialogWidth::content || setup.growsWithContent) {
        // A strut, not a least width: that would hide the layout's own, which grows with the body.
        const QMargins margins = m_column->contentsMargins();
        // The strut sits inside the margins, so they come off first: 360 px wanted gives 360 - 24
        // - 24 = 312.
        m_column->addSpacerItem(new QSpacerItem(width - margins.left() - margins.right(), 0,
                                                QSizePolicy::Fixed, QSizePolicy::Fixed));
        if (m_presentation == Presentation::inPage)
            m_card->setMaximumWidth(std::max(width, room));
    } else if (m_presentation == Presentation::inPage) {
        // The card narrows with a narrow page, never below the least width.
        m_card->setMinimumWidth(std::min(width, 320));
        // For a width of 360 the card moves between 320 and 360; at 320 or below both limits are
        // the same.
        m_card->setMaximumWidth(width);
    } else {
        setFixedWidth(width);
    }
}

void DialogFrame::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_title->setText(title);
}

void DialogFrame::setTitleGlyph(Glyph glyph, ColorRole colour)
{
    // Deleting the old label also takes it out of the layout, so a second call replaces the glyph;
    // on the first call the pointer is null and nothing happens.
    delete m_glyph;
    m_glyph = icons::label(glyph, 24, color(colour), m_card);
    m_glyph->setObjectName(QStringLiteral("dialogGlyph"));
    m_head->insertWidget(0, m_glyph);
}

void DialogFrame::showFailure(const std::optional<QString> &text)
{
    showText(m_failure, text);
    // A window grows with its failure line instead of squeezing its fields.
    if (m_presentation == Presentation::window && isVisible())
        adjustSize();
}

QPushButton *DialogFrame::addDismissButton(const QString &objectName, const QString &text)
{
    m_dismiss = addButton(ButtonRole::text, objectName, text);
    connect(m_dismiss, &QPushButton::clicked, this, &QDialog::reject);
    // When a destructive confirm button came first, there was no dismiss button to make the
    // default yet, so that is made up for here.
    if (m_confirm && !m_confirm->isDefault())
        setDefaultButton(m_dismiss);
    return m_dismiss;
}

BusyButton *DialogFrame::addConfirmButton(const QString &objectName, const QString &text, Confirm kind)
{
    m_confirm = new BusyButton(objectName, text, m_card);
    addButton(m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, &DialogFrame::confirm);
    if (kind == Confirm::destructive) {
        setTone(m_confirm, Tone::error);
        // Ending something takes a press of its own; Enter means "no".
        setDefaultButton(m_dismiss);
    } else {
        setDefaultButton(m_confirm);
    }
    return m_confirm;
}

QPushButton *DialogFrame::addButton(ButtonRole role, const QString &objectName, const QString &text,
                                    std::optional<Glyph> glyph)
{
    QPushButton *b = button(role, objectName, text, m_card, glyph);
    addButton(b);
    return b;
}

// Both ways of adding a button end here. Busy handling and the choice of the default walk
// m_buttonList, so a button put straight into the layout would be missed by both.
void DialogFrame::addButton(QPushButton *b)
{
    b->setParent(m_card);
    // Only the default button answers Enter, wherever the focus is.
    b->setAutoDefault(false);
    m_buttons->addWidget(b);
    m_buttonList.append(b);
}

void DialogFrame::setDefaultButton(QPushButton *chosen)
{
    for (QPushButton *b : std::as_const(m_buttonList))
        b->setDefault(b == chosen);
}

void DialogFrame::setConfirmCheck(std::function<bool()> check)
{
    m_check = std::move(check);
}

void DialogFrame::setConfirmAction(std::function<QCoro::Task<>()> action, std::optional<OnFailure> onFailure)
{
    m_action = std::move(action);
    m_onFailure = std::move(onFailure);
}

void DialogFrame::setConfirmHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void DialogFrame::confirm()
{
    // confirm() is public and can be called without the button, so the disabled button alone would
    // not stop a second run.
    if (m_busy)
        return;
    if (m_check && !m_check())
        return;
    // A handler takes precedence over an action. Nothing here sets busy or accepts after it; that
    // is left to the handler.
    if (m_handler) {
        m_handler();
        return;
    }
    if (!m_action) {
        accept();
        return;
    }
    startDetached(runAction());
}

QCoro::Task<> DialogFrame::runAction()
{
    // The dialog can be destroyed while the action is awaited, so no member may be touched after
    // the wait until this pointer is checked. The old failure is cleared and busy set before the
    // action is created, since it may begin its work at once. The failure handling is copied out
    // of the member, not moved, so that it is still there for another try.
    QPointer<DialogFrame> self(this);
    showFailure(std::nullopt);
    setBusy(true);
    // Locals, not temporaries of the co_await expression (g++ 12 destroys those twice).
    OnFailure onFailure = m_onFailure ? *m_onFailure : OnFailure::line(m_failure);
    QCoro::Task<> action = m_action();
    const bool done = co_await guarded(this, std::move(action), std::move(onFailure));
    if (!self)
        co_return;
    setBusy(false);
    // After a failure the dialog stays open and usable, and confirming again starts a new run.
    if (done)
        accept();
}

void DialogFrame::setBusy(bool busy)
{
    // A repeated call must not get through: a second "busy" would clear the list of buttons to
    // restore and find them already disabled, so none would come back.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (m_confirm)
        m_confirm->setBusy(busy);
    if (busy) {
        m_enabledBeforeBusy.clear();
        for (QPushButton *b : std::as_const(m_buttonList)) {
            // Remembers only buttons that were enabled, so one the dialog had disabled itself
            // stays disabled afterwards. The confirm button is left out because its own setBusy()
            // handles it.
            if (b != m_confirm && b->isEnabled() && !(b == m_dismiss && m_dismissWhileBusy)) {
                m_enabledBeforeBusy.append(b);
                b->setEnabled(false);
            }
        }
    } else {
        for (QPushButton *b : std::as_const(m_enabledBeforeBusy))
            b->setEnabled(true);
        m_enabledBeforeBusy.clear();
    }
    m_bodyWidget->setEnabled(!busy);
}

QSize DialogFrame::sizeHint() const
{
    QSize hint = QDialog::sizeHint();
    // The window is sized from this before the fixed width applies: the
    // height must be the one of that width, not of the texts' own widths.
    if (m_presentation == Presentation::window && minimumWidth() == maximumWidth()) {
        // Equal limits are the mark of setFixedWidth(); a dialog that grows with its content keeps
        // the usual hint.
        hint.setWidth(minimumWidth());
        if (layout() && layout()->hasHeightForWidth())
            hint.setHeight(layout()->totalHeightForWidth(hint.width()));
    }
    return hint;
}

// The last gate for every dismissal: the dismiss button, Escape and QDialog's own close handling
// all arrive here, so a busy dialog stays open unless dismissing was allowed.
void DialogFrame::reject()
{
    if (!m_busy || m_dismissWhileBusy)
        QDialog::reject();
}

void DialogFrame::dismissAsking()
{
    // While the question is up, a further Escape or press on the scrim must not open a second one.
    if ((m_busy && !m_dismissWhileBusy) || m_asking)
        return;
    if (!holdsTypedNumber(m_bodyWidget)) {
        reject();
        return;
    }
    startDetached(askThenDismiss());
}

QCoro::Task<> DialogFrame::askThenDismiss()
{
    // The dialog may go away while the question is open. If it survives, m_asking is reset
    // whatever the answer, or later dismissals would be ignored.
    QPointer<DialogFrame> self(this);
    m_asking = true;
    QCoro::Task<bool> asking = ui::confirm(this, discardQuestion());
    const bool discard = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    if (discard)
        reject();
}

void DialogFrame::open()
{
    if (m_presentation == Presentation::window) {
        QDialog::open();
        focusFirstField(m_bodyWidget);
        return;
    }
    // QDialog::open() would make this a modal dialog; in the page it is shown as a child that
    // covers the page and is raised above its siblings.
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // With no field to focus, the frame takes the focus itself so that Escape reaches
    // keyPressEvent().
    if (!focusFirstField(m_bodyWidget))
        setFocus();
}

bool DialogFrame::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest)
        fitHeightSoon();
    return handled;
}

void DialogFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The height on showing is the first one to come back to, so it is noted before the fit can
    // change it.
    m_baseHeight = height();
    fitHeight();
}

void DialogFrame::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A height the dialog's own code or the user gave is the one to come back
    // to; the layout's minimum, reached on the way to fitting, is not.
    // (A window system may report a resize asked for here only later.)
    if (height() != m_fittedHeight && height() != minimumHeight())
        m_baseHeight = height();
}

void DialogFrame::fitHeightSoon()
{
    // Once the layouts inside settled: the card's reaches the window without a request of its own.
    if (m_fitPending || m_presentation != Presentation::window)
        return;
    // Several requests before the queued call runs end in one fit. The flag drops before
    // fitHeight(), so a layout request caused by that resize can queue another. With this dialog
    // as context, the call is dropped if the dialog is destroyed first.
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPending = false;
            fitHeight();
        },
        Qt::QueuedConnection);
}

// Opened at 300 px, a dialog that needs 330 for an error line grows to 330 while m_baseHeight
// stays 300. When the need falls to 280, it returns to max(280, 300) = 300. If the user had pulled
// it to 500, the base would be 500 and neither change would resize it.
void DialogFrame::fitHeight()
{
    if (m_presentation != Presentation::window || !isVisible() || !layout())
        return;
    QLayout *column = layout();
    int need =
        column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalSizeHint().height();
    // Never asks for more than the screen's available height.
    if (const QScreen *s = screen())
        need = std::min(need, s->availableGeometry().height());
    // Grows for an error line; back to the height it had once the line goes.
    const int wanted = need > height() ? need : height() > m_baseHeight ? std::max(need, m_baseHeight) : height();
    if (wanted == height())
        return;
    // Set before resize(), because resizeEvent() may run inside that call and must recognise this
    // height as a fitted one, not a new base.
    m_fittedHeight = wanted;
    resize(width(), wanted);
}

void DialogFrame::keyPressEvent(QKeyEvent *event)
{
    // Handled before QDialog sees it, which would reject at once without asking about typed
    // numbers.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        dismissAsking();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogFrame::closeEvent(QCloseEvent *event)
{
    // The window's own close button.
    if (event->spontaneous() && isVisible()) {
        // Ignoring the event keeps the window open while the question is asked; reject() closes it
        // later if the answer is to discard. A close() from code is not spontaneous and skips the
        // question.
        event->ignore();
        dismissAsking();
        return;
    }
    QDialog::closeEvent(event);
}

bool DialogFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Watched events are only noted, not consumed, so the card and the page still handle them.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        fitHeightSoon();
    if (m_presentation == Presentation::inPage && watched == parentWidget() &&
        event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QDialog::eventFilter(watched, event);
}

void DialogFrame::paintEvent(QPaintEvent *event)
{
    if (m_presentation == Presentation::inPage)
        QPainter(this).fillRect(rect(), color(ColorRole::scrim));
    else
        QDialog::paintEvent(event);
}

// The card's geometry and the event position are both in the dialog's coordinates, so they compare
// directly.
void DialogFrame::mousePressEvent(QMouseEvent *event)
{
    // A press on the scrim dismisses, as on a sheet; presses on the card stay there.
    if (m_presentation == Presentation::inPage && !m_card->geometry().contains(event->position().toPoint()))
        dismissAsking();
    else
        QDialog::mousePressEvent(event);
}

} // namespace tandivo::ui
