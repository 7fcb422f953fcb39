#pragma once

// The frame of a settings tab whose values the service keeps (messaging,
// payments, the online store): a settings page (no Save before its load
// succeeded, a failed load shown with "Retry") in a scrolling column of at
// most `maxWidth`, centred; and the small status pill those tabs put beside
// a heading.
//
//     m_panel = new ServiceSettingsPanel(QStringLiteral("messagingSettings"), 640, this);
//     m_panel->page()->setLoader([this] { return load(); });
//     m_emailPill = statusPill(QStringLiteral("emailStatus"));
//     setPill(m_emailPill, tr("Active"), PillTone::success);

#include <QWidget>

class QIcon;
class QLabel;

namespace tandivo::ui {
class BusyButton;
class SettingsPage;
} // namespace tandivo::ui

namespace tandivo::settings {

class ServiceSettingsPanel : public QWidget
{
    Q_OBJECT
public:
    ServiceSettingsPanel(const QString &pageName, int maxWidth, QWidget *parent = nullptr);

    ui::SettingsPage *page() const { return m_page; }
    // A part under the page's Save (jobs that are no part of the save),
    // shown only while the page shows what it read.
    void addBelow(QWidget *part);

private:
    ui::SettingsPage *m_page;
    QWidget *m_below;
};

enum class PillTone { success, neutral, warning };

QLabel *statusPill(const QString &objectName, QWidget *parent = nullptr);
void setPill(QLabel *pill, const QString &text, PillTone tone);

// A job's button busy (its spinner in place of `icon`) or idle again.
void setJobBusy(ui::BusyButton *button, bool busy, const QIcon &icon);

} // namespace tandivo::settings
