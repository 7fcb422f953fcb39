# The kit's rules in the features (src/features): a screen says what a thing
# is and the theme says how it looks, dialogs are the kit's frames opened
# without a nested event loop, and failures go through ui::guarded. So a
# feature file holds none of:
#   style-sheet       setStyleSheet(...)
#   colour            a colour of its own: QColor(r, g, b), QColor{r, g, b}, qRgb(), "#rrggbb",
#                     Qt::red, a colour in an HTML string (color:#c62828, border: 1px solid #eee) ...
#   font              a font size or weight of its own: setPointSize(), setBold(),
#                     QFont(family, 14, QFont::Bold) ...
#   dialog-subclass   a class derived from QDialog
#   exec              exec() with no argument (a nested event loop)
#   exception-block   a hand-written catch into std::current_exception(), or of
#                     std::exception (whose what() is a library's text)
#   uuid              a uuid made here: a request's clientUuid is the service's
#                     ActionKey, made when the user confirms
# Comments do not count (a "//" inside a string or character literal starts
# none). A file may keep one kind when the allow-list
# (cmake/kit_rules_allowed.txt, "<file> <kind>: <reason>") names it with its
# reason; an entry whose file no longer breaks the rule is reported too, so the
# list only shrinks.
#
# Configuration runs tandivo_check_kit_rules(); the test tst_kit_rules runs this
# file as a script (cmake -DTANDIVO_SOURCE_DIR=<src> -P TandivoKitRules.cmake).

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(_TANDIVO_KIT_RULES_DIR ${CMAKE_CURRENT_LIST_DIR})

set(TANDIVO_KIT_RULES style-sheet colour font dialog-subclass exec exception-block uuid)
set(_kit_word_end "([^A-Za-z0-9_]|$)")
set(_kit_comment
    "(^|\n)(([^\"'/\n]|/[^/\"'\n]|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*')*)//[^\n]*")
set(_kit_pattern_style-sheet "setStyleSheet[ \t]*\\(")
set(_kit_pattern_colour
    "QColor[ \t]*[({][ \t]*[0-9\"]|QColor[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({][ \t]*[0-9\"]|QColor::from(Rgb|Hsl|Hsv|Cmyk)|qRgba?[ \t]*\\(|\"#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]|Qt::(white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|darkMagenta|yellow|darkYellow|gray|darkGray|lightGray)${_kit_word_end}|Qt::GlobalColor|(color|background|border)[-a-z]*[ \t]*[:=][^;{}<>\n]*(#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]|rgba?[ \t]*\\(|hsla?[ \t]*\\()")
set(_kit_pattern_font
    "(setPointSizeF?|setPixelSize|setWeight|setBold)[ \t]*\\(|font-(size|weight)|QFont([ \t]+[A-Za-z_][A-Za-z0-9_]*)?[ \t]*[({][^;{}]*,[ \t]*([0-9]|QFont::)|QFont::(Thin|ExtraLight|Light|Normal|Medium|DemiBold|Bold|ExtraBold|Black)${_kit_word_end}")
set(_kit_pattern_dialog-subclass "(public|protected|private)[ \t]+QDialog${_kit_word_end}")
set(_kit_pattern_exec "[.>:]exec[ \t]*\\([ \t]*\\)")
set(_kit_pattern_exception-block "std::current_exception[ \t]*\\(|catch[ \t]*\\([^)]*std::exception")
set(_kit_pattern_uuid "QUuid::createUuid${_kit_word_end}")

set(_kit_reason_style-sheet "style sheets belong to the theme: a role (shared/ui/roles.h)")
set(_kit_reason_colour "colours belong to the theme: a ColorRole")
set(_kit_reason_font "sizes and weights belong to the theme: a TextRole or setEmphasis")
set(_kit_reason_dialog-subclass "dialogs are the kit's DialogFrame")
set(_kit_reason_exec "open a dialog with open(), never a nested event loop")
set(_kit_reason_exception-block "failures go through ui::guarded, or outcomeOf (core/outcome.h) for reads awaited together")
set(_kit_reason_uuid "a request's clientUuid is the service's ActionKey, made when the user confirms")

# The allow-list's entries as "<file> <kind>" (a reason is required).
function(_tandivo_kit_allowed list_file out_var)
  set(allowed "")
  if(EXISTS ${list_file})
    file(STRINGS ${list_file} lines)
    foreach(line ${lines})
      if(line MATCHES "^[ \t]*(#|$)")
        continue()
      endif()
      if(NOT line MATCHES "^([^ \t]+)[ \t]+([a-z-]+):[ \t]*[^ \t]")
        message(FATAL_ERROR "${list_file}: \"${line}\" is not \"<file> <kind>: <reason>\"")
      endif()
      if(NOT CMAKE_MATCH_2 IN_LIST TANDIVO_KIT_RULES)
        message(FATAL_ERROR "${list_file}: \"${CMAKE_MATCH_2}\" is none of: ${TANDIVO_KIT_RULES}")
      endif()
      list(APPEND allowed "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endforeach()
  endif()
  set(${out_var} "${allowed}" PARENT_SCOPE)
endfunction()

# Every break of the rules under `src_dir`/features not in the allow-list
# `list_file`, one line per file and kind, in file order; then every entry of
# the list that no longer matches.
function(tandivo_kit_rule_violations src_dir list_file out_var)
  _tandivo_kit_allowed(${list_file} allowed)
  file(GLOB_RECURSE files RELATIVE ${src_dir} ${src_dir}/features/*.h ${src_dir}/features/*.cpp)
  list(SORT files)
  set(found "")
  set(used "")
  foreach(f ${files})
    file(READ ${src_dir}/${f} text)
    # A line's comment: what follows the first "//" outside a string or character literal.
    string(REGEX REPLACE "${_kit_comment}" "\\1\\2" text "${text}")
    foreach(kind ${TANDIVO_KIT_RULES})
      string(REGEX MATCHALL "${_kit_pattern_${kind}}" hits "${text}")
      list(LENGTH hits n)
      if(n EQUAL 0)
        continue()
      endif()
      if("${f} ${kind}" IN_LIST allowed)
        list(APPEND used "${f} ${kind}")
      else()
        list(APPEND found "${f}: ${kind} (${n}x, ${_kit_reason_${kind}})")
      endif()
    endforeach()
  endforeach()
  foreach(entry ${allowed})
    if(NOT entry IN_LIST used)
      list(APPEND found "${entry}: allowed but no longer found; remove it from the allow-list")
    endif()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# Fails configuration listing every break of the rules.
function(tandivo_check_kit_rules src_dir)
  tandivo_kit_rule_violations(${src_dir} ${_TANDIVO_KIT_RULES_DIR}/kit_rules_allowed.txt found)
  if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "Against the kit's rules in src/features (or allow the file in "
                        "cmake/kit_rules_allowed.txt with its reason):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT TANDIVO_SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DTANDIVO_SOURCE_DIR=<src> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  tandivo_check_kit_rules(${TANDIVO_SOURCE_DIR})
  message(STATUS "Nothing against the kit's rules under ${TANDIVO_SOURCE_DIR}/features")
endif()
