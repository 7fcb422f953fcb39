#pragma once

// The customer display's settings on the Hardware tab: business settings,
// kept on the service for every till, edited with the business form and
// saved with it. Switching the display off hides the fields but keeps
// their values, which are saved as they stand. Until the business settings
// were read, the block says so instead of showing fields it cannot fill.

#include "services/settings/business_settings.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tandivo::ui {
class BusyButton;
class Form;
class FormField;
} // namespace tandivo::ui

namespace tandivo::settings {

class CustomerDisplayBlock : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { loading, failed, fields };

    // `form` tracks the fields; none when they are not edited here (the
    // values read are then sent as they were).
    CustomerDisplayBlock(ui::Form *form, QWidget *parent = nullptr);

    void fill(const BusinessSettings &held);
    void writeTo(BusinessSettings &out) const;
    void setShown(Shown shown);

    // "Save settings" of the Hardware tab.
    ui::BusyButton *saveButton() const { return m_save; }

Q_SIGNALS:
    void saveAsked();
    void retryAsked();

private:
    QWidget *fields(ui::Form *form);

    QWidget *m_waitingBox = nullptr;
    QWidget *m_fieldsBox = nullptr;
    QLabel *m_waiting;
    QPushButton *m_retry;
    QCheckBox *m_enabled = nullptr;
    QWidget *m_details = nullptr;
    QList<ui::FormField *> m_texts; // momoNumber, momoCode, momoName, adHeadline
    QPlainTextEdit *m_adImages = nullptr;
    ui::BusyButton *m_save;
};

} // namespace tandivo::settings
