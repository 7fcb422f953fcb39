#pragma once

// The till's theme: the application theme with Roboto on the page and its
// cards (QFrame with the property card=true) raised, with a 4 px margin.
//
//     ui::AppTheme::light(posScreen);   // style: PosThemeStyle::purple

class QWidget;

namespace tandivo::ui {

enum class PosThemeStyle { purple };

class AppTheme
{
public:
    static constexpr PosThemeStyle style = PosThemeStyle::purple;

    // Applies the till theme to a page and its children.
    static void light(QWidget *page);
};

} // namespace tandivo::ui
