#pragma once

// The base of every bottom sheet: a panel that rises from the bottom of the
// window over a dimmed backdrop, inside the window (not a popup), so that it
// lives and dies with its page. Open it with open() and await finished():
//
//     auto *sheet = new MySheet(this);
//     auto done = qCoro(sheet, &BottomSheet::finished);
//     sheet->open();
//     const int result = co_await std::move(done);
//
// The sheet deletes itself after finished() has been emitted. Escape, the
// close button of subclasses, a click on the backdrop (when dismissible) and
// the end of the page that opened it reject it; Escape, a close button
// (wired to dismiss()) and the backdrop ask "Discard what you typed?" first
// when the user typed an amount or a quantity.
//
// It opens with the focus in its first field, never on a button. Its
// content scrolls: a sheet sized to its content grows as fields and error
// lines show, up to 90% of the window, and scrolls beyond.

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace tandivo {

class BottomSheet : public QFrame
{
    Q_OBJECT
public:
    enum Result { Rejected = 0, Accepted = 1 };

    // `context`: any widget of the window the sheet opens in.
    explicit BottomSheet(QWidget *context);
    ~BottomSheet() override;

    // The share of the window's height the sheet takes (0 < f <= 1); 0 sizes
    // the sheet to its content, at most 90% of the window.
    void setHeightFactor(double f);
    // Whether Escape and a click on the backdrop reject it; may change while open.
    void setDismissible(bool on);

    // The layout that subclasses fill (inside the sheet's scrolled area).
    QVBoxLayout *contentLayout() const { return m_content; }
    // The grey bar sheets show at their top, added to the content.
    void addDragHandle();

    void open();
    bool isOpen() const { return m_open; }
    int result() const { return m_result; }

    // The sheet open in the window of `context`, topmost, or nullptr.
    static BottomSheet *current(const QWidget *context);

public Q_SLOTS:
    void done(int result);
    void accept() { done(Accepted); }
    void reject() { done(Rejected); }
    // Escape, a close button, the backdrop: rejects, after asking when a
    // typed amount or quantity would be lost.
    void dismiss();

Q_SIGNALS:
    void finished(int result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();
    int contentHeight(int width) const;

    QWidget *m_window;
    // Also a child of the window, which may delete it first when it goes.
    QPointer<QWidget> m_backdrop;
    QPointer<QWidget> m_returnFocus;
    QWidget *m_inner;
    QVBoxLayout *m_content;
    double m_heightFactor = 0;
    bool m_dismissible = true;
    bool m_open = false;
    bool m_done = false;
    bool m_asking = false;
    int m_result = Rejected;
};

} // namespace tandivo
