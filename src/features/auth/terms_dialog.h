#pragma once

// The summary of the terms that the sign-up screen links to. Open it with
// open(); it deletes itself when closed and never touches the terms box.

#include <QDialog>

namespace tandivo::auth {

class TermsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TermsDialog(QWidget *parent);

    static QString bodyText();
};

} // namespace tandivo::auth
