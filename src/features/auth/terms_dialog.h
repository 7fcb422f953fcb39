#pragma once

// The summary of the terms that the sign-up screen links to: a card over a
// dimmed backdrop inside the page (not a window of its own). Open it with
// open(); it deletes itself when closed (Close, Escape) and never touches
// the terms box.

#include "shared/ui/dialog_frame.h"

namespace tandivo::auth {

class TermsDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `page`: the widget the dialog covers.
    explicit TermsDialog(QWidget *page);

    static QString bodyText();
};

} // namespace tandivo::auth
