#pragma once

// A set-up tab made of sections: a spinner while its records load, the
// failure with "Retry", then the content: a bar with the sections' switch at
// the left (and what is put at its right), rows put under the bar, and the
// chosen section's widget taking the rest. The chosen section survives
// every reload. A change is one request: `run` sends it and loads again once
// it succeeded; `accepted` and `confirmed` open one dialog or question at a
// time, so a second press while one is open does nothing.
//
//     HotelManager::HotelManager(AppScope &scope, QWidget *parent)
//         : ui::SetupPage({.loading = ..., .failed = ..., .content = ..., .sections = ...},
//                         {{kTypes, tr("Room types"), Glyph::bed}, {kRooms, tr("Rooms"), Glyph::login}},
//                         parent)
//     {
//         addToBar(m_add);
//         addSectionWidget(m_typesSection);
//         addSectionWidget(m_roomsSection);
//         setLoader([this] { return load(); });
//         startDetached(load());
//     }
//     QCoro::Task<> HotelManager::load()
//     {
//         const int ticket = startLoad();
//         ... the reads ...
//         if (!self || !isNewest(ticket)) co_return;
//         if (error) { showFailure(text); co_return; }
//         ...; showContent();
//     }
//     QCoro::Task<> HotelManager::removeType(RoomTypeRecord type)
//     {
//         ui::Question question{.title = ..., .destructive = true};
//         std::function<QCoro::Task<>()> change = [setup, id = type.id]() mutable {
//             return setup.removeRoomType(id);
//         };
//         co_await runIfConfirmed(std::move(question), std::move(change));
//     }

#include "shared/icons.h"
#include "shared/ui/confirm_dialog.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QWidget>

#include <functional>

class QDialog;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace tandivo::ui {

class LoadStack;
class SegmentedControl;

class SetupPage : public QWidget
{
    Q_OBJECT
public:
    // Object names of the pages and of the switch, as tests find them.
    struct Names
    {
        QString loading;
        QString failed;
        QString content;
        QString sections;
    };
    // A section in the switch; the first is chosen.
    struct Section
    {
        QString key;
        QString label;
        Glyph glyph;
    };

    // The switch is made here, so that it comes first in the tab order.
    SetupPage(Names names, const QList<Section> &sections, QWidget *parent = nullptr);

    // The widget of the next section, in the order of the sections.
    void addSectionWidget(QWidget *widget);
    // The key of the section shown.
    QString section() const;
    // A widget at the right of the bar.
    void addToBar(QWidget *widget);
    // A row under the bar, above the sections.
    void addRow(QWidget *widget);
    // What "Retry" and `run` load with.
    void setLoader(std::function<QCoro::Task<>()> load);

    bool isShowingContent() const;
    // Where the sections are stacked, for a section that follows being shown.
    QStackedWidget *sectionStack() const { return m_sections; }

signals:
    // The user chose a section (also the chosen one again).
    void sectionChosen(const QString &key);

protected:
    // A new load: the spinner shows; its ticket tells whether it is still the newest.
    int startLoad();
    bool isNewest(int ticket) const { return ticket == m_loads; }
    // The load failed: the text under "Could not load", plain, with "Retry".
    void showFailure(const QString &text);
    void showContent();

    // One change, then the whole tab again; a failure in the red snack bar.
    QCoro::Task<> run(QCoro::Task<> change);
    // Opens the dialog `make` builds, unless another action is open; true
    // when it was accepted and the page is still there.
    QCoro::Task<bool> accepted(std::function<QDialog *()> make);
    // As `accepted`, and the whole tab again once the dialog was accepted.
    QCoro::Task<> reloadIfAccepted(std::function<QDialog *()> make);
    // Asks `question`, unless another action is open; true on yes while the page is still there.
    QCoro::Task<bool> confirmed(Question question);
    // Asks `question`, and on yes runs the change `make` starts (nothing is sent before).
    QCoro::Task<> runIfConfirmed(Question question, std::function<QCoro::Task<>()> make);

private:
    void presentSection();

    LoadStack *m_pages;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QHBoxLayout *m_bar;
    SegmentedControl *m_switch;
    QStackedWidget *m_sections;
    QStringList m_keys;
    std::function<QCoro::Task<>()> m_load;
    int m_loads = 0;
    bool m_acting = false;
};

} // namespace tandivo::ui
