#pragma once

#include "shared/icons.h"

#include <QWidget>

namespace tandivo {

// A page for a module that is not built yet: the module's title in the app
// bar with a back button, and an empty state that says so.
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPage(const QString &title, Glyph glyph, QWidget *parent = nullptr);

    // The empty state that says a module is not built yet.
    static QWidget *notBuiltState(const QString &title, Glyph glyph, QWidget *parent);
    static QString notBuiltTitle(const QString &title);
};

} // namespace tandivo
