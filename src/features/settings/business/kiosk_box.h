#pragma once

// The self-service box of the business form: the links a kiosk device opens,
// one per network address the service reports, each with a copy button; or
// "Detecting network address…" while none came.

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace tandivo::settings {

class KioskBox : public QWidget
{
    Q_OBJECT
public:
    explicit KioskBox(QWidget *parent = nullptr);

    void setAddresses(const QStringList &addresses);
    QStringList links() const { return m_links; }

private:
    QWidget *linkRow(const QString &link);

    QVBoxLayout *m_rows;
    QStringList m_links;
};

} // namespace tandivo::settings
