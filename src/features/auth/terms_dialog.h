#pragma once

// The summary of the terms that the sign-up screen links to: a card over a
// dimmed backdrop inside the page (not a window of its own). Open it with
// open(); it deletes itself when closed (Close, Escape) and never touches
// the terms box.

#include <QDialog>

namespace tandivo::auth {

class TermsDialog : public QDialog
{
    Q_OBJECT
public:
    // `page`: the widget the dialog covers.
    explicit TermsDialog(QWidget *page);

    static QString bodyText();

    void open() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace tandivo::auth
