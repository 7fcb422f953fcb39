/*
 * Shows two pages in a stack, with a segmented control to switch between them. A chosen segment
 * goes to showTab, which sets the title and the page and then calls loadTab; the refresh button
 * calls loadTab directly. No separate field holds the current tab: loadTab asks the stack which
 * page is in front.
 */
#include "features/diary/diary_screen.h"

#include "features/diary/directory/directory_tab.h"
#include "features/diary/entries/diary_tab.h"

#include "core/async.h"
#include "shared/app_bar.h"
#include "shared/ui/segmented_control.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::diary {

namespace {

const QString kDiary = QStringLiteral("diary");
const QString kDirectory = QStringLiteral("directory");

} // namespace

DiaryScreen::DiaryScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_bar(new AppBar(tr("Diary & To-Do"), this)),
      m_tabs(new ui::SegmentedControl(QStringLiteral("diaryTabs"), this)), m_pages(new QStackedWidget(this)),
      m_diary(new DiaryTab(scope, m_pages)), m_directory(new DirectoryTab(scope, m_pages))
{
    setObjectName(QStringLiteral("diaryScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar->addBackButton();
    QToolButton *refresh = m_bar->addAction(Glyph::refresh, QStringLiteral("refreshDiary"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, &DiaryScreen::loadTab);
    layout->addWidget(m_bar);

    m_tabs->addSegment(kDiary, tr("Diary / To-Do"), Glyph::checklist);
    m_tabs->addSegment(kDirectory, tr("Phone Directory"), Glyph::contactPhone);
    // The chosen signal is connected further down, so this call cannot reach showTab; the first
    // load comes from the constructor's last line.
    m_tabs->setValue(kDiary);
    auto *tabRow = new QVBoxLayout;
    tabRow->setContentsMargins(16, 12, 16, 0);
    tabRow->addWidget(m_tabs, 0, Qt::AlignLeft);
    layout->addLayout(tabRow);
    connect(m_tabs, &ui::SegmentedControl::chosen, this, &DiaryScreen::showTab);

    // The casts give the list one element type, so both pages get the same margins.
    for (ui::RecordActionsPage *page : {static_cast<ui::RecordActionsPage *>(m_diary),
                                        static_cast<ui::RecordActionsPage *>(m_directory)}) {
        page->column()->setContentsMargins(16, 12, 16, 12);
        m_pages->addWidget(page);
    }
    layout->addWidget(m_pages, 1);
    // Must stay after the loop, since the stack can only show a page that was added to it.
    showTab(kDiary);
}

void DiaryScreen::showTab(const QString &tab)
{
    const bool directory = tab == kDirectory;
    m_bar->setTitle(directory ? tr("Phone Directory") : tr("Diary & To-Do"));
    m_pages->setCurrentWidget(directory ? static_cast<QWidget *>(m_directory) : m_diary);
    // Must follow setCurrentWidget, because loadTab picks the list by the page in front.
    loadTab();
    if (directory)
        m_directory->searchField()->setFocus(Qt::OtherFocusReason);
}

void DiaryScreen::loadTab()
{
    if (m_pages->currentWidget() == m_directory)
        startDetached(m_directory->load());
    else
        startDetached(m_diary->load());
}

} // namespace tandivo::diary
