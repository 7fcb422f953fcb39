# Compiler policy shared by every target, and the helpers that make them.

add_library(tandivo_policy INTERFACE)
target_compile_features(tandivo_policy INTERFACE cxx_std_20)
target_compile_options(tandivo_policy INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
if(TANDIVO_WERROR)
  target_compile_options(tandivo_policy INTERFACE -Werror)
  # g++ 12 at -O3 reports string concatenation ("..." + std::string) and
  # optionals read after their check as overlapping copies or uninitialised
  # (GCC bugs 105329, 105651): kept as warnings, not errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tandivo_policy INTERFACE -Wno-error=restrict -Wno-error=stringop-overflow
                                                    -Wno-error=maybe-uninitialized)
  endif()
endif()
target_compile_definitions(tandivo_policy INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  BOOST_JSON_NO_LIB
)

# The product's own code (src/ and the stand-in) makes every QString from a
# stated encoding (QStringLiteral, u""_s, tr(), QLatin1String), never by a
# silent conversion from a char string. Tests keep the conversion, so each
# source target links this privately and it reaches no test through a library.
add_library(tandivo_source_policy INTERFACE)
target_compile_definitions(tandivo_source_policy INTERFACE QT_NO_CAST_FROM_ASCII)

# With Ninja, moc is not re-run for a header that a glob adds to an existing
# target (its rule does not depend on the list of headers). When the list
# changes, drop the moc step's stamp so that the next build runs it again.
function(tandivo_autogen_follows target)
  set(headers ${ARGN})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  string(SHA1 digest "${headers}")
  if(NOT "${digest}" STREQUAL "${TANDIVO_HEADERS_${target}}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    set(TANDIVO_HEADERS_${target} "${digest}" CACHE INTERNAL "")
  endif()
endfunction()

# The sanitizer build links its many test programs against shared project
# libraries: linked statically, each program carried its own copy of the
# whole product (over 100 MB apiece, 30 GB in all).
option(TANDIVO_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(TANDIVO_SHARED_LIBS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(TANDIVO_LIBRARY_TYPE SHARED)
else()
  set(TANDIVO_LIBRARY_TYPE STATIC)
endif()

# tandivo_library(<target> DIR <dir> [RECURSE] [NO_PCH] [DEPENDS <targets>...])
# A library of every source in one folder (static unless TANDIVO_SHARED_LIBS). Sources are globbed so that
# adding a file needs no edit of a shared list. NO_PCH: a library below the
# widgets, which cannot take the shared precompiled header.
function(tandivo_library target)
  cmake_parse_arguments(ARG "RECURSE;NO_PCH" "DIR" "DEPENDS;EXCLUDE_DIRS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  endif()
  foreach(ex ${ARG_EXCLUDE_DIRS})
    list(FILTER srcs EXCLUDE REGEX "^${ARG_DIR}/${ex}/")
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(${target} ${TANDIVO_LIBRARY_TYPE} ${srcs})
    tandivo_autogen_follows(${target} ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC tandivo_policy ${ARG_DEPENDS})
    target_link_libraries(${target} PRIVATE tandivo_source_policy)
    if(NOT ARG_NO_PCH)
      tandivo_use_pch(${target} SOURCE)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE tandivo_policy ${ARG_DEPENDS})
  endif()
endfunction()

# tandivo_feature(<name> [DEPENDS <targets>...]): the library tandivo_<name>
# of the calling feature folder; the application links every feature.
# Features are leaves: one links no other feature's library, and includes
# another feature only through its <name>_routes.h (TandivoLayers.cmake).
function(tandivo_feature name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(features_dir ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  foreach(dep ${ARG_DEPENDS})
    string(REGEX REPLACE "^tandivo_" "" folder "${dep}")
    if(NOT folder STREQUAL dep AND EXISTS ${features_dir}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "tandivo_feature(${name}): links the feature ${dep}; an engine two "
                          "features need belongs in services")
    endif()
  endforeach()
  tandivo_library(tandivo_${name} DIR ${CMAKE_CURRENT_SOURCE_DIR} RECURSE DEPENDS ${ARG_DEPENDS}
                  ${ARG_UNPARSED_ARGUMENTS})
  set_property(GLOBAL APPEND PROPERTY TANDIVO_FEATURES tandivo_${name})
endfunction()

# tandivo_reaches(<out> <wanted> <targets>...): whether one of the targets
# links the project library <wanted>, directly or through others.
function(tandivo_reaches out wanted)
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT t MATCHES "^tandivo_" OR NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# tandivo_test(<name> SOURCES <files>... LIBS <targets>... [LABELS <labels>...] [TIMEOUT s])
# A folder may name rig libraries for all its tests in TANDIVO_FOLDER_RIGS, and
# in TANDIVO_TEST_SOURCE_DIRS the sub-folders its test sources sit in: a source
# not found beside the CMakeLists.txt is taken from the first that holds it.
function(tandivo_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  set(sources "")
  foreach(s ${ARG_SOURCES})
    if(NOT IS_ABSOLUTE "${s}" AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${s})
      foreach(d ${TANDIVO_TEST_SOURCE_DIRS})
        if(EXISTS ${d}/${s})
          set(s ${d}/${s})
          break()
        endif()
      endforeach()
    endif()
    list(APPEND sources ${s})
  endforeach()
  add_executable(${name} ${sources})
  # One source file each: a unity batch would only wrap it.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE tandivo_test_support ${ARG_LIBS} Qt6::Test)
  # The rigs' code (tests/support), for the tests whose libraries it needs; a
  # test that holds no rig takes nothing from them.
  tandivo_reaches(has_shared tandivo_shared ${ARG_LIBS})
  tandivo_reaches(has_services tandivo_services ${ARG_LIBS})
  if(has_shared)
    target_link_libraries(${name} PRIVATE tandivo_screen_rig)
  elseif(has_services)
    target_link_libraries(${name} PRIVATE tandivo_test_doubles)
  endif()
  if(TANDIVO_FOLDER_RIGS)
    target_link_libraries(${name} PRIVATE ${TANDIVO_FOLDER_RIGS})
  endif()
  tandivo_use_pch(${name} SKIP_MOCS TEST)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TANDIVO_BUILD_DIR=${PROJECT_BINARY_DIR};${ARG_ENV}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# tandivo_bench(<name> SOURCES <files>... LIBS <targets>...)
function(tandivo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tandivo_bench_support ${ARG_LIBS})
  tandivo_use_pch(${name} SKIP_MOCS)
endfunction()

# Adds every folder below <dir> that holds a CMakeLists.txt (the outermost
# one where they nest), so that a new folder needs no edit of a shared list.
function(tandivo_add_subfolders_of dir)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  list(SORT lists)
  set(added "")
  foreach(l ${lists})
    get_filename_component(d ${l} DIRECTORY)
    set(nested FALSE)
    foreach(a ${added})
      string(FIND "${d}/" "${a}/" pos)
      if(pos EQUAL 0)
        set(nested TRUE)
      endif()
    endforeach()
    if(NOT nested)
      add_subdirectory(${d})
      list(APPEND added ${d})
    endif()
  endforeach()
endfunction()

# Clang 14 cannot emit the function-type check of -fsanitize=undefined for a
# coroutine's resume and destroy parts ("Cannot represent a difference across
# sections"); g++ has no such check, so the sanitizer builds lose nothing.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined")
  add_compile_options(-fno-sanitize=function)
endif()
