# The include rules of TandivoLayers.cmake over a small tree with one case of
# each: allowed includes stay silent, each broken one is listed once, in file
# order. Run as: cmake -DLAYERS_FILE=<TandivoLayers.cmake> -DWORK_DIR=<dir> -P layer_rules.cmake
cmake_minimum_required(VERSION 3.25)
include(${LAYERS_FILE})

set(src ${WORK_DIR}/src)
file(REMOVE_RECURSE ${src})
file(WRITE ${src}/core/a.h "#include \"core/b.h\"\n#include <QString>\n#include \"build_config.h\"\n#include \"platform/x.h\"\n")
file(WRITE ${src}/data/d.cpp "#include \"data/d.h\"\n#include \"services/s.h\" // after a comment\n")
file(WRITE ${src}/services/s.h "#pragma once\n#include \"data/d.h\"\n#include \"core/a.h\"\n")
file(WRITE ${src}/shared/w.cpp "  #  include \"features/home/home_screen.h\"\n// #include is not on this line\n")
file(WRITE ${src}/features/home/home_screen.cpp
  "#include \"features/home/tiles.h\"\n#include \"features/pos/cart.h\"\n#include \"features/pos/cart_rows.h\"\n"
  "#include \"features/pos/pos_routes.h\"\n#include \"shared/w.h\"\n#include \"app/x.h\"\n")
# Naming a header public in the feature's CMakeLists.txt opens nothing.
file(WRITE ${src}/features/pos/CMakeLists.txt
  "tandivo_feature(pos DEPENDS tandivo_data\n  PUBLIC_HEADERS cart.h)\n")
file(WRITE ${src}/features/pos/cart.h "#include \"features/pos/cart_rows.h\"\n#include \"features/home/home_routes.h\"\n")
# Only the other feature's own routes header, at the top of its folder.
file(WRITE ${src}/features/sales/editor/editor.cpp
  "#include \"features/sales/sales_routes.h\"\n#include \"features/pos/home_routes.h\"\n"
  "#include \"features/pos/sub/pos_routes.h\"\n#include \"features/pos/pos_routes.cpp\"\n"
  "#include \"services/catalog/catalog.h\"\n")
# The application puts the features together and may include any of their headers.
file(WRITE ${src}/app/main_window.cpp
  "#include \"features/home/home_screen.h\"\n#include \"features/pos/cart.h\"\n#include \"features/pos/other.h\"\n")
file(WRITE ${src}/main.cpp "#include \"app/main_window.h\"\n#include \"features/pos/pos_routes.h\"\n")
file(WRITE ${src}/tools/x.cpp "#include \"core/a.h\"\n")

tandivo_layer_violations(${src} found)
set(expected
  "core/a.h: includes \"platform/x.h\" (core is below platform)"
  "data/d.cpp: includes \"services/s.h\" (data is below services)"
  "features/home/home_screen.cpp: includes \"features/pos/cart.h\" (another feature only through pos_routes.h)"
  "features/home/home_screen.cpp: includes \"features/pos/cart_rows.h\" (another feature only through pos_routes.h)"
  "features/home/home_screen.cpp: includes \"app/x.h\" (features is below app)"
  "features/sales/editor/editor.cpp: includes \"features/pos/home_routes.h\" (another feature only through pos_routes.h)"
  "features/sales/editor/editor.cpp: includes \"features/pos/sub/pos_routes.h\" (another feature only through pos_routes.h)"
  "features/sales/editor/editor.cpp: includes \"features/pos/pos_routes.cpp\" (another feature only through pos_routes.h)"
  "shared/w.cpp: includes \"features/home/home_screen.h\" (shared is below features)"
  "tools/x.cpp: lies in no layer folder")
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " got)
  list(JOIN expected "\n  " want)
  message(FATAL_ERROR "The include rules found:\n  ${got}\nexpected:\n  ${want}")
endif()
message(STATUS "The include rules hold on the sample tree")
