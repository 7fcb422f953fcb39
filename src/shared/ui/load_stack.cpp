/*
 * Switches between a spinner page made once and a failure panel built anew for each failure, whose
 * button emits retryRequested().
 */
#include "shared/ui/load_stack.h"

#include "shared/empty_state.h"
#include "shared/spinner.h"

#include <QVBoxLayout>

namespace tandivo::ui {

// QStackedWidget makes its first page current, so a new stack starts on the spinner.
LoadStack::LoadStack(Names names, QWidget *parent, int spinnerSize)
    : QStackedWidget(parent), m_names(std::move(names)), m_loading(new QWidget(this))
{
    m_loading->setObjectName(m_names.loading);
    (new QVBoxLayout(m_loading))->addWidget(new Spinner(spinnerSize, m_loading), 0, Qt::AlignCenter);
    addWidget(m_loading);
}

void LoadStack::showLoading()
{
    setCurrentWidget(m_loading);
}

void LoadStack::showFailure(const QString &title, const QString &text)
{
    if (m_failed) {
        removeWidget(m_failed);
        // Deleted later, since this may run inside the old panel's own Retry callback.
        m_failed->deleteLater();
    }
    m_failed = new EmptyState(Glyph::errorOutline, title, text, tr("Retry"), [this] { emit retryRequested(); }, this);
    m_failed->setObjectName(m_names.failed);
    addWidget(m_failed);
    setCurrentWidget(m_failed);
}

} // namespace tandivo::ui
