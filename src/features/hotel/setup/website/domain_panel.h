#pragma once

// "Your web address": the free name under the shared domain, or the hotel's
// own domain with the steps that point it here and "Check domain", and
// "Save web address". Follows the typing: the "Your site" line, the chip,
// the steps and the check button show as the fields say; the chip tells the
// state of the last load, whatever is typed.

#include "services/hotel/site_record.h"

#include <QWidget>

class QKeyEvent;
class QLabel;

namespace tandivo::ui {
class BusyButton;
class FormField;
class Notice;
} // namespace tandivo::ui

namespace tandivo::hotel {

class DomainPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DomainPanel(QWidget *parent = nullptr);

    // Fills both fields from a load (replacing what was typed).
    void setAddress(const SiteAddress &address);
    // Takes a fresh read's state (the shared domain, the last check) and
    // leaves both fields as typed.
    void setLoadedState(const SiteAddress &address);
    AddressDraft draft() const;
    void setChecking(bool checking);
    void setSaving(bool saving);

Q_SIGNALS:
    void checkAsked();
    void saveAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    SiteAddress m_loaded;
    ui::FormField *m_name;
    QLabel *m_baseDomain;
    ui::Notice *m_noBase;
    QLabel *m_siteLine;
    QLabel *m_chip;
    ui::FormField *m_domain;
    ui::Notice *m_steps;
    ui::BusyButton *m_check;
    ui::BusyButton *m_save;
};

} // namespace tandivo::hotel
