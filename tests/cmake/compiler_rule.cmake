# Configuring this project with g++ before 13 is refused with the way out
# (the presets, clang); clang++-14 is taken. The refusal is checked on the
# real top level, so a CMakeLists.txt that drops the check fails here too.
# Run as: cmake -DSOURCE_DIR=<project> -DCOMPILER_FILE=<TandivoCompiler.cmake> -DWORK_DIR=<dir> -P compiler_rule.cmake
cmake_minimum_required(VERSION 3.25)

function(configure_with compiler source build out_result out_text)
  file(REMOVE_RECURSE ${build})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -DCMAKE_CXX_COMPILER=${compiler}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  # CMake wraps a message's lines: compare the words.
  string(REGEX REPLACE "[ \t\n]+" " " text "${out}${err}")
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# clang++-14, on a project that does nothing but the check.
find_program(CLANG clang++-14 REQUIRED)
set(small ${WORK_DIR}/small)
file(REMOVE_RECURSE ${small})
file(WRITE ${small}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\nproject(compilers LANGUAGES CXX)\n"
  "include(${COMPILER_FILE})\ntandivo_check_compiler()\n")
configure_with(${CLANG} ${small} ${small}/build result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang++-14 was refused:\n${text}")
endif()

find_program(GXX12 g++-12)
if(NOT GXX12)
  message(STATUS "No g++-12 here to be refused")
  return()
endif()
configure_with(${GXX12} ${SOURCE_DIR} ${WORK_DIR}/project-g++-12 result text)
if(result EQUAL 0 OR NOT text MATCHES "cmake --preset debug, asan, release or demo"
   OR NOT text MATCHES "-DCMAKE_CXX_COMPILER=clang\\+\\+-14")
  message(FATAL_ERROR "g++ 12 was not refused with the way out:\n${text}")
endif()
message(STATUS "g++ 12 is refused, clang++-14 taken")
