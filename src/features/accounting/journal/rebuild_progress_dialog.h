#pragma once

// "Rebuilding ledger…" with a spinner in the middle of the window while the
// service rebuilds: no button, and neither Escape nor a click outside closes
// it; the rebuild closes it when it ends.
//
// Part: "rebuildProgress".

#include "shared/ui/dialog_frame.h"

namespace tandivo::accounting {

class RebuildProgressDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    explicit RebuildProgressDialog(QWidget *parent);

    // Closes it (the only way it closes).
    void finish();
    void reject() override;

private:
    bool m_finished = false;
};

} // namespace tandivo::accounting
