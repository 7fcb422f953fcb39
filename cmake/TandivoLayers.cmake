# The include rules of the source tree, checked over `#include "..."` lines:
#  - layers, lowest first: core < platform < data < services < shared <
#    features < app (files directly in src/ count as app). A file includes only
#    its own layer or lower ones.
#  - features are leaves: a feature includes another feature only through
#    that feature's `<name>_routes.h`. An engine two features need lives in
#    services. The application, which puts the features together, may
#    include any of their headers.
#
# Configuration runs tandivo_check_layers(); the test tst_layers runs this file
# as a script (cmake -DTANDIVO_SOURCE_DIR=<src> -P TandivoLayers.cmake), so that
# an include edited after configuration fails too.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(TANDIVO_LAYERS core platform data services shared features app)

# The layer index of an included path ("data/remote/api_client.h"); -1 when it
# names no layer (a generated or a third-party header).
function(_tandivo_layer_index path out_var)
  set(i -1)
  if(path MATCHES "^([^/]+)/")
    list(FIND TANDIVO_LAYERS "${CMAKE_MATCH_1}" i)
  endif()
  set(${out_var} ${i} PARENT_SCOPE)
endfunction()

# Every include of the tree under `src_dir` that breaks the rules, one line
# each, in file order.
function(tandivo_layer_violations src_dir out_var)
  file(GLOB_RECURSE files RELATIVE ${src_dir} ${src_dir}/*.h ${src_dir}/*.cpp)
  list(SORT files)
  set(found "")
  foreach(f ${files})
    if(f MATCHES "/")
      _tandivo_layer_index(${f} own)
    else()
      list(FIND TANDIVO_LAYERS app own) # main.cpp
    endif()
    if(own EQUAL -1)
      list(APPEND found "${f}: lies in no layer folder")
      continue()
    endif()
    list(GET TANDIVO_LAYERS ${own} own_name)
    set(own_feature "")
    if(f MATCHES "^features/([^/]+)/")
      set(own_feature ${CMAKE_MATCH_1})
    endif()
    file(STRINGS ${src_dir}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inc "${line}")
      _tandivo_layer_index("${inc}" theirs)
      if(theirs EQUAL -1)
        continue()
      endif()
      list(GET TANDIVO_LAYERS ${theirs} their_name)
      if(theirs GREATER own)
        list(APPEND found "${f}: includes \"${inc}\" (${own_name} is below ${their_name})")
      elseif(own_feature AND inc MATCHES "^features/([^/]+)/(.+)$")
        set(other ${CMAKE_MATCH_1})
        set(header ${CMAKE_MATCH_2})
        if(NOT other STREQUAL own_feature AND NOT header STREQUAL "${other}_routes.h")
          list(APPEND found "${f}: includes \"${inc}\" (another feature only through ${other}_routes.h)")
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# Fails configuration listing every include that breaks the rules.
function(tandivo_check_layers src_dir)
  tandivo_layer_violations(${src_dir} found)
  if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "Includes against the layers (core < platform < data < services < shared < "
                        "features < app; another feature only through its routes header):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT TANDIVO_SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DTANDIVO_SOURCE_DIR=<src> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  tandivo_check_layers(${TANDIVO_SOURCE_DIR})
  message(STATUS "No include against the layers under ${TANDIVO_SOURCE_DIR}")
endif()
