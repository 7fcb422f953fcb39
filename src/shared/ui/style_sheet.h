#pragma once

// The one application style sheet, built from the theme's roles. It styles
// by class (drop-downs, tooltips, scroll bars, menus, check boxes, fields,
// tables, dialogs), by object name (the app bar) and by the role properties
// of roles.h; screens set no style sheets of their own.

#include <QString>

namespace tandivo::ui {

QString applicationStyleSheet();

// `sheet` with every "%role%" token (a ColorRole's name) replaced by its colour.
QString withRoleColors(QString sheet);

} // namespace tandivo::ui
