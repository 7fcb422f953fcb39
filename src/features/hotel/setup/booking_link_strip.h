#pragma once

// "Your booking page": the hotel's booking link with "Open" and "Copy link",
// shown only when the business has a booking-page name (its slug).

#include <QFrame>

#include <optional>

class QLabel;

namespace tandivo::hotel {

// "?book=" and the slug: this build has no web address to put in front.
QString bookingLink(const QString &slug);

class BookingLinkStrip : public QFrame
{
    Q_OBJECT
public:
    explicit BookingLinkStrip(QWidget *parent = nullptr);
    // Hidden without a slug.
    void present(const std::optional<QString> &slug);
    QString link() const { return m_link; }

private:
    QLabel *m_text;
    QString m_link;
};

} // namespace tandivo::hotel
