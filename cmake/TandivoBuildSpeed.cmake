# What keeps a from-scratch build short on a two-core CI machine: a faster
# linker, unity batches and one precompiled header. The asan preset turns
# CMAKE_UNITY_BUILD on and keeps line tables only (-g1): a sanitizer report
# still names every frame's file and line, and the compiler writes a fifth
# less; the debug preset keeps full debug information for the debugger.

# Every test links the large static libraries with the sanitizers; lld does
# that about three times faster than ld.bfd, gold about half as fast again.
set(TANDIVO_LINKER "auto" CACHE STRING "Linker: auto (lld, else gold, else the default), lld, gold or default")
set_property(CACHE TANDIVO_LINKER PROPERTY STRINGS auto lld gold default)
if(TANDIVO_LINKER STREQUAL "auto")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TANDIVO_HAS_LLD)
  if(TANDIVO_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX -fuse-ld=gold TANDIVO_HAS_GOLD)
    if(TANDIVO_HAS_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
elseif(NOT TANDIVO_LINKER STREQUAL "default")
  add_link_options(-fuse-ld=${TANDIVO_LINKER})
endif()

# In a unity batch the .cpp files are no longer the main file, and GCC then
# reports every coroutine frame that holds a type of an anonymous namespace.
# Builds without batches keep the warning.
if(CMAKE_UNITY_BUILD)
  target_compile_options(tandivo_policy INTERFACE -Wno-subobject-linkage)
endif()

# One precompiled header for every library but core, every test and every
# benchmark: the heavy third-party headers, parsed once per build instead of
# once per unit. GCC's precompiled headers are large (about 200 MB with the
# sanitizers) and loading one costs about a third of parsing its headers, so
# a header per library would cost more to build than it saves on the few units
# of each; one shared header pays for itself many times.
option(TANDIVO_PCH "Precompile the heavy headers once for the whole build" ON)

# GCC takes the header only where every macro defined when it was made is
# defined alike; so it is made with what every user links (tandivo_pch_libs)
# and nothing more, and each user links that too. A mismatch is an error
# (-Winvalid-pch with -Werror), never a silently slow build.
add_library(tandivo_pch_libs INTERFACE)
target_link_libraries(tandivo_pch_libs INTERFACE tandivo_policy Qt6::Widgets QCoro6::Core Boost::json)

if(TANDIVO_PCH)
  # ccache caches units built with a precompiled header only when the header
  # is named in the preprocessed text (scripts/lib/common.sh sets the
  # sloppiness it also needs).
  target_compile_options(tandivo_policy INTERFACE -fpch-preprocess)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/tandivo_pch.cpp CONTENT "// The precompiled header's own unit.\n")
  add_library(tandivo_pch OBJECT ${PROJECT_BINARY_DIR}/pch/tandivo_pch.cpp)
  set_target_properties(tandivo_pch PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  target_link_libraries(tandivo_pch PRIVATE tandivo_pch_libs)
  # What most units include; a header used by a few units stays out, since
  # every unit loads the whole set.
  target_precompile_headers(tandivo_pch PRIVATE
    <algorithm> <chrono> <functional> <memory> <optional> <stdexcept> <string> <string_view>
    <utility> <vector>
    <QByteArray> <QDateTime> <QDebug> <QHash> <QList> <QObject> <QPointer> <QString>
    <QStringList> <QUrl> <QVariant>
    <QCoreApplication> <QDialog> <QFrame> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit>
    <QPainter> <QPushButton> <QScrollArea> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>
    <QCoro/QCoroTask> <boost/json/value.hpp>)
endif()

# tandivo_use_pch(<target> [SKIP_MOCS]): the target's units use the shared
# precompiled header. SKIP_MOCS leaves out the moc unit, which in a program of
# one source is empty and would only load the header.
function(tandivo_use_pch target)
  cmake_parse_arguments(ARG "SKIP_MOCS" "" "" ${ARGN})
  target_link_libraries(${target} PRIVATE tandivo_pch_libs)
  if(NOT TANDIVO_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM tandivo_pch)
  if(ARG_SKIP_MOCS)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
