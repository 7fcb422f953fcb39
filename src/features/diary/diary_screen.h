#pragma once

// "Diary & Directory": the diary of to-dos, reminders and appointments, and
// the business's phone directory, one tab each under a segmented switch.
// Choosing a tab, "Refresh" and "Retry" load that tab's list only; a quick
// change of tab or search shows the newest answer of each list.

#include <QWidget>

class QStackedWidget;

namespace tandivo {
class AppBar;
class AppScope;
} // namespace tandivo
namespace tandivo::ui {
class SegmentedControl;
}

namespace tandivo::diary {

class DiaryTab;
class DirectoryTab;

class DiaryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit DiaryScreen(AppScope &scope, QWidget *parent = nullptr);

private:
    void showTab(const QString &tab);
    void loadTab();

    AppBar *m_bar;
    ui::SegmentedControl *m_tabs;
    QStackedWidget *m_pages;
    DiaryTab *m_diary;
    DirectoryTab *m_directory;
};

} // namespace tandivo::diary
