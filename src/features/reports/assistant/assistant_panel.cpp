/*
 * Shows insights written by the service and a question-and-answer conversation in one panel. The
 * constructor builds the page and starts a coroutine that asks whether the assistant is enabled: a
 * yes leads on to loading the insights, anything else swaps in an empty state. Loading and asking
 * share one pattern: set a flag, redraw, await the service through the guard, check that the panel
 * still exists, store the result, clear the flag, redraw. The flags and optionals are the shared
 * state, and redraw() turns them into what the card, spinner and buttons show.
 */
#include "features/reports/assistant/assistant_panel.h"

#include "core/async.h"
#include "data/remote/api_exception.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::reports {

namespace {

// A refusal says its own words; any other fault is said as such.
QString askFailureText(const std::exception_ptr &error)
{
    // Rethrowing is how the type behind the pointer is learned, so the pointer must not be null.
    // Anything but an ApiException passes through the empty catch-all to the general wording
    // below.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.friendlyMessage();
    } catch (...) {
    }
    return QObject::tr("Failed: ") + errorText(error);
}

QLabel *iconLabel(Glyph glyph, ui::ColorRole colour, int size, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(icons::icon(glyph, size, ui::color(colour)).pixmap(size, size));
    return l;
}

// QLabel guesses the format of its text by default, so without PlainText a reply containing markup
// would be rendered instead of shown as written.
QLabel *plainSelectable(const QString &text, ui::TextRole role, QWidget *parent, const QString &name)
{
    QLabel *l = ui::wrappedLabel(text, role, parent, name);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return l;
}

} // namespace

AssistantPanel::AssistantPanel(AppScope &scope, QWidget *parent) : QWidget(parent), m_ai(scope.api())
{
    setObjectName(QStringLiteral("aiPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    auto *scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout;
    heading->addWidget(iconLabel(Glyph::autoAwesome, ui::ColorRole::primary, 24, m_content));
    heading->addWidget(ui::label(tr("AI insights"), ui::TextRole::title, m_content, QStringLiteral("insightsHeading")));
    heading->addStretch(1);
    m_refresh = new QToolButton(m_content);
    m_refresh->setObjectName(QStringLiteral("refreshInsights"));
    m_refresh->setToolTip(tr("Refresh"));
    m_refresh->setAccessibleName(tr("Refresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(icons::icon(Glyph::refresh, 22, ui::color(ui::ColorRole::onSurfaceVariant)));
    connect(m_refresh, &QToolButton::clicked, this, [this] { startDetached(loadInsights()); });
    heading->addWidget(m_refresh);
    column->addLayout(heading);

    auto *card = new ui::Card(m_content, QStringLiteral("insightsCard"));
    m_card = new QStackedWidget(card);
    m_cardLoading = new QWidget(m_card);
    m_cardLoading->setObjectName(QStringLiteral("insightsLoading"));
    (new QHBoxLayout(m_cardLoading))->addWidget(new Spinner(28, m_cardLoading), 0, Qt::AlignCenter);
    m_card->addWidget(m_cardLoading);
    m_error = plainSelectable(QString(), ui::TextRole::error, m_card, QStringLiteral("insightsError"));
    m_card->addWidget(m_error);
    m_text = plainSelectable(QString(), ui::TextRole::body, m_card, QStringLiteral("insightsText"));
    m_card->addWidget(m_text);
    card->add(m_card);
    column->addWidget(card);

    QLabel *askHeading = ui::label(tr("Ask about your business"), ui::TextRole::body, m_content);
    ui::setEmphasis(askHeading, true);
    column->addSpacing(8);
    column->addWidget(askHeading);
    column->addWidget(ui::wrappedLabel(
        tr("e.g. \u201cWhat were my top sellers?\u201d \u00b7 \u201cWho owes me the most?\u201d \u00b7 \u201cWhat "
           "should I restock?\u201d"),
        ui::TextRole::caption, m_content, QStringLiteral("askExamples")));

    auto *conversation = new QWidget(m_content);
    conversation->setObjectName(QStringLiteral("conversation"));
    m_bubbles = new QVBoxLayout(conversation);
    m_bubbles->setContentsMargins(0, 0, 0, 0);
    m_bubbles->setSpacing(8);
    column->addWidget(conversation);
    m_askingSpinner = new Spinner(20, m_content);
    m_askingSpinner->setObjectName(QStringLiteral("askingSpinner"));
    column->addWidget(m_askingSpinner, 0, Qt::AlignLeft);
    column->addStretch(1);

    auto *questionRow = new QHBoxLayout;
    m_question = new QLineEdit(m_content);
    m_question->setObjectName(QStringLiteral("question"));
    m_question->setPlaceholderText(tr("Ask a question\u2026"));
    m_question->setAccessibleName(tr("Question"));
    // Return and the button both lead to ask(). Disabling the button does not stop the Return key,
    // which is why ask() checks m_asking itself.
    connect(m_question, &QLineEdit::returnPressed, this, [this] { startDetached(ask()); });
    questionRow->addWidget(m_question, 1);
    m_askButton = ui::button(ui::ButtonRole::filled, QStringLiteral("askButton"), tr("Ask"), m_content);
    connect(m_askButton, &QPushButton::clicked, this, [this] { startDetached(ask()); });
    questionRow->addWidget(m_askButton);
    column->addLayout(questionRow);
    scroll->setWidget(m_content);
    // The scroll area must stay page 0, because addMessage() fetches it by that index.
    m_pages->addWidget(scroll);
    setFocusProxy(m_question);

    // Needs every widget above to exist. m_loadingInsights starts out true, so the card shows its
    // spinner and Refresh is disabled while start() is still waiting for the status.
    redraw();
    startDetached(start());
}

QCoro::Task<> AssistantPanel::start()
{
    // The panel can be destroyed while the coroutine is suspended. The pointer then turns null,
    // and no member may be touched after the await until it has been checked.
    QPointer<AssistantPanel> self(this);
    // A failed or refused status counts as not set up.
    const std::optional<bool> enabled = co_await ui::guarded(this, m_ai.enabled(), ui::OnFailure::silent());
    if (!self)
        co_return;
    if (!enabled || !*enabled) {
        // From here ask() returns at once. The loading flag is cleared by hand because
        // loadInsights(), which otherwise does it, is not run on this path.
        m_available = false;
        m_loadingInsights = false;
        auto *notSetUp = new EmptyState(
            Glyph::autoAwesome, tr("AI assistant not set up"),
            tr("Ask the platform admin to add an Anthropic API key in the admin console to turn on AI insights "
               "and chat."),
            std::nullopt, {}, m_pages);
        notSetUp->setObjectName(QStringLiteral("aiNotSetUp"));
        m_pages->addWidget(notSetUp);
        m_pages->setCurrentWidget(notSetUp);
        co_return;
    }
    startDetached(loadInsights());
}

// Clears the previous error but keeps the previous insights. After a failed refresh the old text
// is still stored, though redraw() shows the error in its place.
QCoro::Task<> AssistantPanel::loadInsights()
{
    QPointer<AssistantPanel> self(this);
    m_loadingInsights = true;
    m_insightsError.reset();
    redraw();
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) { m_insightsError = f.message; });
    // The outer optional tells whether the call succeeded, the inner one whether there is any
    // text. A success without text therefore replaces older insights, and redraw() then shows "No
    // insights."
    std::optional<std::optional<QString>> read = co_await ui::guarded(this, m_ai.insights(), std::move(onFailure));
    if (!self)
        co_return;
    m_loadingInsights = false;
    if (read)
        m_insights = *read;
    redraw();
}

// Handles one question at a time. The text is copied before the field is cleared, and the
// question's bubble is added before the await, so it is on screen while the reply is pending.
QCoro::Task<> AssistantPanel::ask()
{
    const QString question = m_question->text().trimmed();
    if (question.isEmpty() || m_asking || !m_available)
        co_return;
    QPointer<AssistantPanel> self(this);
    addMessage(Role::you, question);
    m_question->clear();
    m_asking = true;
    redraw();
    // A failure is put into the conversation as a reply. The result is then empty, so the check
    // after the await adds no second bubble.
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) { addMessage(Role::ai, askFailureText(f.error)); });
    std::optional<QString> reply = co_await ui::guarded(this, m_ai.ask(question), std::move(onFailure));
    if (!self)
        co_return;
    if (reply)
        addMessage(Role::ai, *reply);
    m_asking = false;
    redraw();
}

// Takes 72% of the width of the whole window, not of the panel, with a floor of 160. A window 1000
// wide gives 720, while one 200 wide would give 144 and so gets 160.
int AssistantPanel::bubbleWidth() const
{
    const QWidget *w = window();
    return qMax(160, int((w ? w->width() : width()) * 0.72));
}

// Records the message and shows it, keeping the label so that resizeEvent() can refit it.
// Scrolling is put off to the next turn of the event loop, since the scroll bar's maximum does not
// yet count the new bubble. With the scroll area as the timer's context, the call is dropped if
// that area is destroyed first.
void AssistantPanel::addMessage(Role role, const QString &text)
{
    m_conversation.append({role, text});
    const bool mine = role == Role::you;
    auto *row = new QHBoxLayout;
    QLabel *bubble = plainSelectable(text, ui::TextRole::body, m_content,
                                     mine ? QStringLiteral("bubbleYou") : QStringLiteral("bubbleAi"));
    // The accent faintly for the user's, a light grey for the replies.
    ui::setTint(bubble, mine ? ui::ColorRole::primary : ui::ColorRole::mutedText);
    bubble->setContentsMargins(12, 8, 12, 8);
    bubble->setMaximumWidth(bubbleWidth());
    // A stretch before the bubble pushes it to the far side, one after it keeps it at the near
    // side.
    if (mine)
        row->addStretch(1);
    row->addWidget(bubble);
    if (!mine)
        row->addStretch(1);
    m_bubbles->addLayout(row);
    m_bubbleLabels.append(bubble);
    // Keep the newest message in view.
    if (auto *scroll = qobject_cast<QScrollArea *>(m_pages->widget(0)))
        QTimer::singleShot(0, scroll, [scroll] { scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum()); });
}

void AssistantPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QLabel *bubble : std::as_const(m_bubbleLabels))
        bubble->setMaximumWidth(bubbleWidth());
}

// Loading wins over an error, and an error over text, so the card has exactly one page to show for
// any mix of state. The question field stays enabled while a reply is pending, so the next
// question can already be typed.
void AssistantPanel::redraw()
{
    m_refresh->setEnabled(!m_loadingInsights);
    if (m_loadingInsights) {
        m_card->setCurrentWidget(m_cardLoading);
    } else if (m_insightsError) {
        m_error->setText(*m_insightsError);
        m_card->setCurrentWidget(m_error);
    } else {
        m_text->setText(m_insights.value_or(tr("No insights.")));
        m_card->setCurrentWidget(m_text);
    }
    m_askingSpinner->setVisible(m_asking);
    m_askButton->setEnabled(!m_asking);
}

} // namespace tandivo::reports
