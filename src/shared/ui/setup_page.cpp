/*
 * Lays out a tab whose sections are picked by a segmented switch, and runs its loads, dialogs and
 * changes as coroutines. The switch holds the chosen key, and presentSection() turns it into an
 * index of the section stack, so widgets must be added in the order of the keys. Loads are
 * numbered by startLoad() so that a subclass can drop an outdated one. Dialogs and questions share
 * one flag, m_acting, which lets a single one be open at a time.
 */
#include "shared/ui/setup_page.h"

#include "core/async.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/segmented_control.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::ui {

SetupPage::SetupPage(Names names, const QList<Section> &sections, QWidget *parent)
    : QWidget(parent), m_pages(new LoadStack({names.loading, names.failed}, this, 40)),
      m_content(new QWidget(m_pages)), m_column(new QVBoxLayout(m_content)), m_bar(new QHBoxLayout),
      m_switch(new SegmentedControl(names.sections, m_content)), m_sections(new QStackedWidget(m_content))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);

    m_content->setObjectName(names.content);
    for (const Section &s : sections) {
        m_switch->addSegment(s.key, s.label, s.glyph);
        m_keys.append(s.key);
    }
    // Chosen before the signal is connected; setValue() emits nothing in any case, so no
    // sectionChosen comes from construction.
    if (!m_keys.isEmpty())
        m_switch->setValue(m_keys.first());
    m_column->setContentsMargins(0, 4, 0, 0);
    m_column->setSpacing(12);
    m_bar->addWidget(m_switch, 0, Qt::AlignLeft);
    m_bar->addStretch(1);
    m_column->addLayout(m_bar);
    m_column->addWidget(m_sections, 1);
    m_pages->addWidget(m_content);

    connect(m_switch, &SegmentedControl::chosen, this, [this](const QString &key) {
        presentSection();
        emit sectionChosen(key);
    });
    connect(m_pages, &LoadStack::retryRequested, this, [this] {
        if (m_load)
            startDetached(m_load());
    });
}

void SetupPage::addSectionWidget(QWidget *widget)
{
    m_sections->addWidget(widget);
    presentSection();
}

QString SetupPage::section() const
{
    return m_switch->value();
}

void SetupPage::addToBar(QWidget *widget)
{
    m_bar->addWidget(widget);
}

void SetupPage::addRow(QWidget *widget)
{
    // Inserting at the stack's own index keeps rows in the order of the calls: with the bar at 0
    // and the stack at 1, the first row takes 1 and the next takes 2.
    m_column->insertWidget(m_column->indexOf(m_sections), widget);
}

void SetupPage::setLoader(std::function<QCoro::Task<>()> load)
{
    m_load = std::move(load);
}

bool SetupPage::isShowingContent() const
{
    return m_pages->currentWidget() == m_content;
}

int SetupPage::startLoad()
{
    m_pages->showLoading();
    return ++m_loads;
}

void SetupPage::showFailure(const QString &text)
{
    m_pages->showFailure(tr("Could not load"), text);
}

void SetupPage::showContent()
{
    m_pages->setCurrentWidget(m_content);
}

void SetupPage::presentSection()
{
    // indexOf gives -1 when no section is chosen, and max turns that into the first one. While the
    // widgets are still being added the index may lie past the end, which QStackedWidget ignores.
    m_sections->setCurrentIndex(std::max<qsizetype>(0, m_keys.indexOf(section())));
}

QCoro::Task<> SetupPage::run(QCoro::Task<> change)
{
    QPointer<SetupPage> self(this);
    const bool done = co_await guarded(this, std::move(change));
    // The reload runs only after a change that succeeded, and self is tested first because m_load
    // belongs to the page.
    if (self && done && m_load)
        co_await m_load();
}

QCoro::Task<bool> SetupPage::accepted(std::function<QDialog *()> make)
{
    if (m_acting)
        co_return false;
    m_acting = true;
    QPointer<SetupPage> self(this);
    const std::optional<int> result = co_await showDialog(make());
    if (!self)
        co_return false;
    // Cleared only while the page exists, since the flag is its member; until then further calls
    // return false at once.
    m_acting = false;
    // An empty result compares unequal to Accepted and so counts as a refusal.
    co_return result == QDialog::Accepted;
}

QCoro::Task<> SetupPage::reloadIfAccepted(std::function<QDialog *()> make)
{
    if (co_await accepted(std::move(make)) && m_load)
        co_await m_load();
}

QCoro::Task<> SetupPage::runIfConfirmed(Question question, std::function<QCoro::Task<>()> make)
{
    if (!co_await confirmed(std::move(question)))
        co_return;
    // The change is built only after a yes, so a refused question never calls make.
    QCoro::Task<> change = make();
    co_await run(std::move(change));
}

QCoro::Task<bool> SetupPage::confirmed(Question question)
{
    if (m_acting)
        co_return false;
    m_acting = true;
    QPointer<SetupPage> self(this);
    const bool yes = co_await confirm(this, std::move(question));
    if (!self)
        co_return false;
    m_acting = false;
    co_return yes;
}

} // namespace tandivo::ui
