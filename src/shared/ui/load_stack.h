#pragma once

// A screen's body while its data loads: a spinner, then the content, or the
// failure with "Retry". Further pages (an empty state, a list) are added with
// addWidget() and shown with setCurrentWidget().
//
//     m_stack = new ui::LoadStack({QStringLiteral("stockLoading"), QStringLiteral("stockLoadError")}, this);
//     m_stack->addWidget(buildContent());
//     connect(m_stack, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
//
//     m_stack->showLoading();
//     ...
//     m_stack->showFailure(tr("Could not load stock"), errorText(failure));   // or
//     m_stack->setCurrentWidget(m_content);

#include <QStackedWidget>

namespace tandivo::ui {

class LoadStack : public QStackedWidget
{
    Q_OBJECT
public:
    // Object names of the spinner page and of the failure panel, as tests find them.
    struct Names
    {
        QString loading;
        QString failed;
    };

    explicit LoadStack(Names names, QWidget *parent = nullptr, int spinnerSize = 36);

    void showLoading();
    // Replaces the panel of an earlier failure; the text is shown as plain text.
    void showFailure(const QString &title, const QString &text);

    bool isShowingLoading() const { return currentWidget() == m_loading; }
    bool isShowingFailure() const { return m_failed && currentWidget() == m_failed; }

signals:
    void retryRequested();

private:
    Names m_names;
    QWidget *m_loading;
    QWidget *m_failed = nullptr;
};

} // namespace tandivo::ui
