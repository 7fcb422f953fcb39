#pragma once

// The system clipboard, reached through current() so that tests record what
// was copied instead of touching the desktop's clipboard.
//
//     platform::Clipboard::current().setText(pin);
//
//     platform::RecordingClipboard clipboard;              // a test
//     platform::ScopedCurrent<platform::Clipboard> use(clipboard);

#include "platform/swappable.h"

#include <QString>
#include <QStringList>

namespace tandivo::platform {

class Clipboard : public Swappable<Clipboard>
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
};

template <> Clipboard &Swappable<Clipboard>::system();

// Keeps what was copied, in order (tests).
class RecordingClipboard final : public Clipboard
{
public:
    QStringList copied;
    void setText(const QString &text) override { copied.append(text); }
};

} // namespace tandivo::platform
