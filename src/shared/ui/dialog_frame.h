#pragma once

// The frame of every dialog: the title (a glyph before it when wanted), the
// body column, a red failure line, and the button row at the foot on the
// right: a dismiss button and a busy confirm button, worded by the dialog
// ("Cancel", "Keep it", "Not yet" ...), other actions between them.
// Enter presses the default button (the confirm one, or the dismiss one when
// confirming is destructive); Escape dismisses. While busy the confirm button
// shows its spinner, the other buttons and the body are disabled and Escape
// does nothing: one press is one action.
//
// It opens with the focus in its first field, and grows as its fields' error
// lines show. When the user typed an amount or a quantity, Escape, the
// window's close button and a press on the scrim ask "Discard what you
// typed?" first; the dismiss button ("Cancel") does not.
//
//     QuickCustomerDialog::QuickCustomerDialog(QWidget *parent)
//         : DialogFrame(parent, {.objectName = QStringLiteral("quickCustomerDialog"),
//                                .title = tr("New Customer"), .width = ui::DialogWidth::narrow})
//     {
//         body()->addWidget(m_name);
//         addDismissButton(QStringLiteral("cancelCustomer"), tr("Cancel"));
//         addConfirmButton(QStringLiteral("addCustomer"), tr("Add"));
//         setConfirmCheck([this] { return !m_name->value().trimmed().isEmpty(); });
//         // Work done while the dialog stays open: busy meanwhile, a failure on
//         // the failure line, accepted when it succeeded.
//         setConfirmAction([this] { return create(); });
//     }
//
// Open it with open() (never exec()) and await it: ui::askDialog for an
// answer read from it, ui::showDialog to wait until it closes, ui::DialogRun
// while a flow still reads it (dialog_answer.h).
//
// Width: a named width is the dialog's width, at most its window's less
// 80 px; `growsWithContent` makes it the least width instead. In the page
// (`Presentation::inPage`) the dialog is no window: it covers its page with
// the scrim, the frame as a card in the middle, and a press on the scrim
// dismisses it.

#include "shared/icons.h"
#include "shared/ui/guarded.h"
#include "shared/ui/roles.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tandivo::ui {

class BusyButton;

enum class DialogWidth {
    narrow,  // 360 px: a field or two
    regular, // 420 px: most dialogs
    wide,    // 440 px: longer texts, several fields per line, tiles
    content, // as wide as the body asks (a receipt's columns)
};

enum class Presentation { window, inPage };

// A confirm button that ends something: in the error colour, and not pressed by Enter.
enum class Confirm { plain, destructive };

struct DialogSetup
{
    QString objectName;
    QString title;
    DialogWidth width = DialogWidth::regular;
    bool growsWithContent = false;
    // The title label's object name.
    QString titleName = QStringLiteral("dialogTitle");
    Presentation presentation = Presentation::window;
};

class DialogFrame : public QDialog
{
    Q_OBJECT
public:
    DialogFrame(QWidget *parent, const DialogSetup &setup);

    // Where the dialog's content goes, under the title.
    QVBoxLayout *body() const { return m_body; }
    QLabel *titleLabel() const { return m_title; }
    void setTitle(const QString &title);
    void setTitleGlyph(Glyph glyph, ColorRole colour);

    // The red line above the buttons; none hides it.
    void showFailure(const std::optional<QString> &text);
    QLabel *failureLine() const { return m_failure; }

    // A text button that dismisses the dialog (reject()).
    QPushButton *addDismissButton(const QString &objectName, const QString &text);
    // A filled busy button that runs confirm(); the default one unless destructive.
    BusyButton *addConfirmButton(const QString &objectName, const QString &text,
                                 Confirm kind = Confirm::plain);
    // Another action, in the order added; wired by the dialog.
    QPushButton *addButton(ButtonRole role, const QString &objectName, const QString &text,
                           std::optional<Glyph> glyph = std::nullopt);
    // A button the dialog made itself (a busy "Check now"), in the order added.
    void addButton(QPushButton *button);
    // The button Enter presses; none: no button.
    void setDefaultButton(QPushButton *button);
    QPushButton *dismissButton() const { return m_dismiss; }
    BusyButton *confirmButton() const { return m_confirm; }

    // Runs before confirming; false keeps the dialog open (the check shows why).
    void setConfirmCheck(std::function<bool()> check);
    // Runs when confirmed, while the dialog shows busy; accepted when it
    // succeeded, else the failure is reported (on the failure line unless told).
    void setConfirmAction(std::function<QCoro::Task<>()> action,
                          std::optional<OnFailure> onFailure = std::nullopt);
    // Instead of accepting: a dialog that decides itself how its confirm ends
    // (a send that reports in the caller's window); it runs after the check.
    void setConfirmHandler(std::function<void()> handler);
    // What the confirm button runs: the check, then the handler, the action or accept().
    void confirm();

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The dismiss button stays usable while busy: dismissing leaves the work
    // to end by itself (a send that still reports in the caller's window).
    void setDismissWhileBusy(bool allowed) { m_dismissWhileBusy = allowed; }

    void reject() override;
    void open() override;
    // Escape, the window's close button, a press on the scrim: dismisses,
    // after asking when a typed amount or quantity would be lost.
    void dismissAsking();
    // At a fixed width: as high as its wrapped texts are at that width.
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyWidth(const DialogSetup &setup);
    // A window as high as its content at its width: error lines are never squeezed.
    void fitHeight();
    void fitHeightSoon();
    QCoro::Task<> runAction();
    QCoro::Task<> askThenDismiss();

    Presentation m_presentation;
    QWidget *m_card;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_head;
    QLabel *m_glyph = nullptr;
    QLabel *m_title;
    QWidget *m_bodyWidget;
    QVBoxLayout *m_body;
    QLabel *m_failure;
    QHBoxLayout *m_buttons;
    QList<QPushButton *> m_buttonList;
    QPushButton *m_dismiss = nullptr;
    BusyButton *m_confirm = nullptr;
    QList<QPushButton *> m_enabledBeforeBusy;
    std::function<bool()> m_check;
    std::function<void()> m_handler;
    std::function<QCoro::Task<>()> m_action;
    std::optional<OnFailure> m_onFailure;
    bool m_busy = false;
    bool m_dismissWhileBusy = false;
    bool m_asking = false;
    bool m_fitPending = false;
    int m_fittedHeight = -1;
    int m_baseHeight = 0;
};

} // namespace tandivo::ui
