# The kit's rules of TandivoKitRules.cmake over a small tree with one break of
# each kind: the kit's own forms and comments stay silent (a "//" inside a
# string does not hide the rest of its line), each break is listed
# once per file and kind, an allowed one is silent and a stale allowance is
# reported. Run as: cmake -DRULES_FILE=<TandivoKitRules.cmake> -DWORK_DIR=<dir> -P kit_rules.cmake
cmake_minimum_required(VERSION 3.25)
include(${RULES_FILE})

set(src ${WORK_DIR}/src)
file(REMOVE_RECURSE ${WORK_DIR})
# What the kit offers, and comments naming what it forbids.
file(WRITE ${src}/features/home/clean.cpp
  "ui::setTextRole(label, ui::TextRole::helper);\n"
  "icons::label(Glyph::lan, 22, QColor(), card);\n"
  "const QColor c = ui::color(ui::ColorRole::error);\n"
  "frame->open(); // never exec(), never setStyleSheet(\"color: #ff0000\")\n"
  "const QChar quote = '\"'; // QColor(1, 2, 3): a quote in a character literal starts no string\n"
  "const QFont f = ui::font(ui::TextRole::tag, ui::Emphasis::strong, 1.25);\n"
  "QFont textFont(ui::TextRole role, ui::Emphasis emphasis) const;\n"
  "QFont badgeFont()\n{\n    return ui::font(ui::TextRole::counter, ui::Emphasis::asRole, 0.9);\n}\n"
  "label->setText(QStringLiteral(\"Order #123\"));\n"
  "std::exception_ptr kept = failure.error; // passed on, not caught here\n"
  "QStringLiteral(\"#%1\").arg(number);\n")
file(WRITE ${src}/features/home/style.cpp
  "label->setStyleSheet(QStringLiteral(\"color: red\"));\nsetStyleSheet(QString());\n")
file(WRITE ${src}/features/home/colour.cpp
  "QColor c(10, 20, 30);\nQColor d = QColor(\"#1e88e5\");\nQColor e = QColor(255, 0, 0);\n"
  "QColor f = QColor::fromRgb(1, 2, 3);\nbrush.setColor(Qt::red);\np.fillRect(r, Qt::lightGray);\n"
  "QColor g{10, 20, 30};\nconst QColor h = QColor{10, 20, 30};\n"
  "html += QStringLiteral(\"<span style='color:#c62828'>\");\n"
  "html += QStringLiteral(\"<td bgcolor=\\\"#eeeeee\\\">\");\n"
  "css += QStringLiteral(\"th { border-bottom: 2px solid #999; }\");\n")
# A "//" inside a string is no comment: what follows it on the line counts.
file(WRITE ${src}/features/home/address.cpp
  "open(QStringLiteral(\"http://127.0.0.1/\")); p.fillRect(r, Qt::red); // and this is one: Qt::blue\n")
file(WRITE ${src}/features/home/font.h
  "f.setPointSize(14);\nf.setBold(true);\nf.setWeight(QFont::DemiBold);\n"
  "label->setFont(QFont(family, 14, QFont::Bold));\nQFont big{family, 20};\n")
file(WRITE ${src}/features/home/dialog.h "class Ask : public QDialog\n{\n};\n")
file(WRITE ${src}/features/home/loop.cpp "dialog.exec();\nloop->exec( );\nmenu.exec(pos);\n")
file(WRITE ${src}/features/home/failure.cpp
  "try { co_await save(); } catch (...) { failure = std::current_exception(); }\n")
file(WRITE ${src}/features/home/what.cpp
  "try { save(); } catch (const std::exception &e) { show(QString::fromUtf8(e.what())); }\n")
file(WRITE ${src}/features/home/uuid.cpp
  "const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);\n")
file(WRITE ${src}/features/pos/allowed.cpp "failure = std::current_exception();\n")
# Outside the features the rules do not reach.
file(WRITE ${src}/shared/ui/style_sheet.cpp "app.setStyleSheet(sheet);\nQColor(1, 2, 3);\n")
file(WRITE ${WORK_DIR}/allowed.txt
  "# comments and blank lines are skipped\n\n"
  "features/pos/allowed.cpp exception-block: kept for the next start, not shown\n"
  "features/pos/gone.cpp style-sheet: a screen since mended\n")

tandivo_kit_rule_violations(${src} ${WORK_DIR}/allowed.txt found)
set(expected
  "features/home/address.cpp: colour (1x, ${_kit_reason_colour})"
  "features/home/colour.cpp: colour (11x, ${_kit_reason_colour})"
  "features/home/dialog.h: dialog-subclass (1x, ${_kit_reason_dialog-subclass})"
  "features/home/failure.cpp: exception-block (1x, ${_kit_reason_exception-block})"
  "features/home/font.h: font (6x, ${_kit_reason_font})"
  "features/home/loop.cpp: exec (2x, ${_kit_reason_exec})"
  "features/home/style.cpp: style-sheet (2x, ${_kit_reason_style-sheet})"
  "features/home/uuid.cpp: uuid (1x, ${_kit_reason_uuid})"
  "features/home/what.cpp: exception-block (1x, ${_kit_reason_exception-block})"
  "features/pos/gone.cpp style-sheet: allowed but no longer found; remove it from the allow-list")
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " got)
  list(JOIN expected "\n  " want)
  message(FATAL_ERROR "The kit's rules found:\n  ${got}\nexpected:\n  ${want}")
endif()

# An entry without its reason, or of an unknown kind, is refused.
foreach(bad "features/pos/allowed.cpp exception-block:" "features/pos/allowed.cpp colours: a reason")
  file(WRITE ${WORK_DIR}/bad.txt "${bad}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DRULES_FILE=${RULES_FILE} -DLIST=${WORK_DIR}/bad.txt -DSRC=${src}
            -P ${CMAKE_CURRENT_LIST_DIR}/kit_rules_list.cmake
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "The allow-list entry \"${bad}\" was taken")
  endif()
endforeach()
message(STATUS "The kit's rules hold on the sample tree")
