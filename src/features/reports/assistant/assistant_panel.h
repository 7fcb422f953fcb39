#pragma once

// The AI assistant in the reports' content area: the insights the service
// writes about the business with "Refresh", and questions asked one at a
// time with the conversation in bubbles. The service does the analysis; this
// panel sends and shows text only, as plain text. A panel lives while its
// catalogue entry is current: leaving discards the conversation.
//
// Object names: "aiPanel"; "aiNotSetUp" (the empty state); "refreshInsights",
// "insightsLoading", "insightsError", "insightsText"; "conversation" with
// its bubbles "bubbleYou" and "bubbleAi"; "askingSpinner"; "question",
// "askButton".

#include "services/reports/assistant_service.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
}

namespace tandivo::reports {

class AssistantPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AssistantPanel(AppScope &scope, QWidget *parent = nullptr);

    enum class Role { you, ai };
    struct Message
    {
        Role role;
        QString text;
    };

    bool isAvailable() const { return m_available; }
    bool isAsking() const { return m_asking; }
    bool isLoadingInsights() const { return m_loadingInsights; }
    const QList<Message> &conversation() const { return m_conversation; }

    QCoro::Task<> loadInsights();
    QCoro::Task<> ask();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> start();
    void addMessage(Role role, const QString &text);
    void redraw();
    int bubbleWidth() const;

    AssistantService m_ai;
    bool m_available = true;
    bool m_loadingInsights = true;
    std::optional<QString> m_insights;
    std::optional<QString> m_insightsError;
    QList<Message> m_conversation;
    bool m_asking = false;

    QStackedWidget *m_pages;
    QWidget *m_content;
    QToolButton *m_refresh;
    QStackedWidget *m_card;
    QWidget *m_cardLoading;
    QLabel *m_error;
    QLabel *m_text;
    QVBoxLayout *m_bubbles;
    QList<QLabel *> m_bubbleLabels;
    QWidget *m_askingSpinner;
    QLineEdit *m_question;
    QPushButton *m_askButton;
};

} // namespace tandivo::reports
