/*
 * Gives Clipboard its real backend, which hands text to Qt's clipboard and so needs the
 * QGuiApplication to exist.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tandivo::platform {

namespace {

class SystemClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }
};

} // namespace

template <> Clipboard &Swappable<Clipboard>::system()
{
    // Made on the first call, then shared.
    static SystemClipboard clipboard;
    return clipboard;
}

} // namespace tandivo::platform
