# A feature's library links no other feature's: tandivo_feature() refuses a
# DEPENDS on another feature folder's library and takes any other. Configures
# a small project twice. Run as:
# cmake -DPOLICY_FILE=<TandivoPolicy.cmake> -DWORK_DIR=<dir> -P feature_links.cmake
cmake_minimum_required(VERSION 3.25)

function(configure_features case deps out_result out_text)
  set(dir ${WORK_DIR}/${case})
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\nproject(features LANGUAGES NONE)\n"
    "include(${POLICY_FILE})\nadd_subdirectory(features/pos)\nadd_subdirectory(features/sales)\n")
  file(WRITE ${dir}/features/pos/CMakeLists.txt "tandivo_feature(pos DEPENDS tandivo_data)\n")
  file(WRITE ${dir}/features/pos/pos_routes.h "#pragma once\n")
  file(WRITE ${dir}/features/sales/CMakeLists.txt "tandivo_feature(sales DEPENDS ${deps})\n")
  file(WRITE ${dir}/features/sales/sales_routes.h "#pragma once\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

configure_features(allowed "tandivo_shared tandivo_data_import" result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A feature linking no other feature was refused:\n${text}")
endif()

configure_features(refused "tandivo_shared tandivo_pos" result text)
if(result EQUAL 0 OR NOT text MATCHES "tandivo_feature\\(sales\\): links the feature tandivo_pos")
  message(FATAL_ERROR "A feature linking another feature was not refused:\n${text}")
endif()
message(STATUS "Features link no other feature")
