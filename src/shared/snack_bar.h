#pragma once

// A short message at the bottom of the window, drawn inside it (not a popup),
// that goes away by itself. A new one replaces the one shown. Shown from a
// dialog, it goes in the window behind it; it never covers the dialogs and
// sheets open over that window (it moves above them), so that a second press
// on their buttons is never lost under it.
//
//     SnackBar::show(this, tr("Saved."));

#include <QColor>
#include <QFrame>

#include <chrono>

class QLabel;

namespace tandivo {

class SnackBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds standardDuration{4000};
    static const QColor defaultBackground; // the theme's snack bar colour

    // Shows `text` (as plain text) in the window of `context`.
    static SnackBar *show(QWidget *context, const QString &text, const QColor &background = defaultBackground,
                          std::chrono::milliseconds duration = standardDuration);
    // The snack bar shown in the window of `context`, or nullptr.
    static SnackBar *current(const QWidget *context);

    QString text() const;
    QColor background() const { return m_background; }
    // How long it stays.
    std::chrono::milliseconds duration() const { return m_duration; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &text, const QColor &background);
    void place();

    QLabel *m_label;
    QColor m_background;
    std::chrono::milliseconds m_duration = standardDuration;
};

} // namespace tandivo
