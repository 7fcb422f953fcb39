#pragma once

// The page under the settings of a daily notice of this device (the cash
// reminder, the close-of-business summary): the bar with its title, a
// loading page and the form, the time row, switches with a line under them,
// and the foot of the form (the device's note, the error line, Retry and
// Save). It also holds the one way such settings are read, saved and armed
// here: saved whole and only once read; every read and save arms the notice
// anew, or takes it back, and says when no notification can appear here or
// when it comes only while Tandivo is open. The screen keeps its own
// settings, texts and fields:
//
//     std::optional<ReminderSettings> read = co_await readSettings(readReminder(m_scope));
//     if (!read)
//         co_return;
//     m_settings = *read;
//     showForm();
//     co_await armHere(applyCashReminder(m_scope, m_settings), cashReminderId);

#include "platform/notifications/notification_schedule.h"
#include "shared/ui/guarded.h"
#include "shared/ui/load_stack.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
namespace ui {
class BusyButton;
class Notice;
} // namespace ui
} // namespace tandivo

namespace tandivo {

class DailyNoticePage : public QWidget
{
    Q_OBJECT
public:
    virtual QCoro::Task<> load() = 0;
    virtual QCoro::Task<> save() = 0;

protected:
    // `noService` is the note shown when no notification can appear here (a
    // Linux desktop asks no permission and has no per-app switch: the one way a
    // notification cannot be shown is that no notification service answers);
    // `loadingName` names the loading page, shown first.
    DailyNoticePage(AppScope &scope, const QString &objectName, const QString &title, QString noService,
                    const QString &loadingName, QWidget *parent);

    // The object names of the rows the page builds.
    struct TimeRowNames
    {
        QString row;
        QString time;
        QString edit;
    };
    struct FootNames
    {
        QString error;
        QString retry;
        QString save;
    };

    ui::LoadStack *pages() const { return m_pages; }
    // The page the form lies on, shown once the settings are read.
    void addContentPage(QWidget *content);
    // The column of the form, at most 640 wide.
    static QVBoxLayout *formColumn(QWidget *form, const QString &name);
    // A switch with its line under it (none for a null line); the line is returned.
    static QLabel *addSwitch(QVBoxLayout *column, QCheckBox *box, const QString &line,
                             const QString &lineName, QWidget *parent);
    // "Shown only while Tandivo is open on this computer", shown where the
    // desktop cannot keep the notice with Tandivo closed.
    void addWhileOpenNote(QVBoxLayout *column, QWidget *parent);
    // The clock, `title` over the time, and the button that picks another
    // into `hour` and `minute` (members of the screen).
    void addTimeRow(QVBoxLayout *column, QWidget *parent, const TimeRowNames &names, const QString &title,
                    const QString &editTip, int &hour, int &minute);
    // The device's note, the error line, Retry (load) and Save (save).
    void addFoot(QVBoxLayout *column, QWidget *parent, const FootNames &names);
    ui::BusyButton *saveButton() const { return m_save; }

    // The screen's whole form from its settings; it ends with showState.
    virtual void showForm() = 0;
    // What the page holds: the time row, the notes, the error, Retry and Save.
    void showState(bool enabled, const QString &time);

    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }

    // Shows the loading page while `reading` runs, then the form: with the
    // settings read (the page is loaded from then on), or with the error and
    // Retry. Empty when it failed or the page went away.
    template <typename Settings>
    QCoro::Task<std::optional<Settings>> readSettings(QCoro::Task<Settings> reading);

    // Awaits `arming` (false: no notification can appear here), then asks
    // whether the desktop keeps `id` with Tandivo closed.
    QCoro::Task<> armHere(QCoro::Task<bool> arming, platform::NoticeId id);

    struct SaveSteps
    {
        // Whether notifications can be shown here; left empty where the
        // settings show none on this device.
        std::function<QCoro::Task<bool>()> permission;
        // Sends the settings, once the permission was asked.
        std::function<QCoro::Task<>()> write;
        // Arms the notice from the settings written.
        std::function<QCoro::Task<bool>()> arm;
        platform::NoticeId id;
    };
    // One save at a time, only once loaded. True when written and armed, the
    // page still there; a failed write shows its error.
    QCoro::Task<bool> saveSettings(SaveSteps steps);

    AppScope &m_scope;

private:
    QCoro::Task<> editTime(QString title, int &hour, int &minute);

    QString m_noService;
    bool m_loaded = false;
    bool m_saving = false;
    std::optional<QString> m_error;
    std::optional<QString> m_deviceNote;
    bool m_onlyWhileOpen = false;

    ui::LoadStack *m_pages = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_whileOpen = nullptr;
    QWidget *m_timeRow = nullptr;
    QLabel *m_time = nullptr;
    ui::Notice *m_note = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_retry = nullptr;
    ui::BusyButton *m_save = nullptr;
};

template <typename Settings>
QCoro::Task<std::optional<Settings>> DailyNoticePage::readSettings(QCoro::Task<Settings> reading)
{
    m_pages->showLoading();
    m_error.reset();
    showForm();
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        m_pages->setCurrentWidget(m_content);
        m_error = f.message;
        showForm();
    });
    std::optional<Settings> read = co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    if (read) {
        m_pages->setCurrentWidget(m_content);
        m_loaded = true;
    }
    co_return read;
}

} // namespace tandivo
