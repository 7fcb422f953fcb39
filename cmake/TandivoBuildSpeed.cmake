# What keeps a from-scratch build short on a two-core CI machine: a faster
# linker, unity batches and one precompiled header. The asan and demo presets
# share clang 14 and unity batches (the hidden clang-unity preset), so the
# batches the demo compiles are the ones every test run compiles (batches of
# another size put other files together, whose helpers of the same name in
# anonymous namespaces then clash); clang also
# takes about half the time g++ does, mostly for the precompiled header it
# reads lazily. The asan preset keeps line tables only (-g1): a sanitizer
# report still names every frame's file and line, and the compiler writes a
# fifth less; the debug preset keeps full debug information for the debugger;
# the demo preset has none and -O1. The release preset, which the benchmarks
# measure, keeps one unit per file. Every preset uses clang 14: g++ 12
# destroys twice a temporary made inside a co_await expression (the release
# build then corrupted its heap where the tests passed), and crashes
# (internal compiler error) on a unity batch of the services at -O2 and above.

# A target's moc step would otherwise wait until every library it links is
# built, which chains the libraries one after another (core, platform, data,
# services, shared, each feature, the application) and leaves cores idle. moc
# reads only the sources and the headers made at configure time, so it needs
# none of them.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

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
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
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
# defined alike; so it is made with what every user links (tandivo_pch_libs,
# and for the product's header tandivo_source_policy) and nothing more, and
# each user links that too. A mismatch is an error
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
  target_link_libraries(tandivo_pch PRIVATE tandivo_pch_libs tandivo_source_policy)
  # What most units include; a header used by a few units stays out, since
  # every unit loads the whole set.
  set(TANDIVO_PCH_HEADERS
    <algorithm> <chrono> <functional> <memory> <optional> <stdexcept> <string> <string_view>
    <utility> <vector>
    <QByteArray> <QDateTime> <QDebug> <QHash> <QList> <QObject> <QPointer> <QString>
    <QStringList> <QUrl> <QVariant>
    <QCoreApplication> <QDialog> <QFrame> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit>
    <QPainter> <QPushButton> <QScrollArea> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>
    <QCoro/QCoroTask> <boost/json/value.hpp>)
  target_precompile_headers(tandivo_pch PRIVATE ${TANDIVO_PCH_HEADERS})
  # The same headers for the units that keep the char-string conversions of
  # QString (benchmarks, and tests where they have no header of their own):
  # made only when such a unit is built.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/tandivo_plain_pch.cpp CONTENT "// The plain precompiled header's own unit.\n")
  add_library(tandivo_plain_pch OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/pch/tandivo_plain_pch.cpp)
  set_target_properties(tandivo_plain_pch PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  target_link_libraries(tandivo_plain_pch PRIVATE tandivo_pch_libs)
  target_precompile_headers(tandivo_plain_pch PRIVATE ${TANDIVO_PCH_HEADERS})
  # Clang stamps a header with the time it was made, which ccache cannot cache.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(tandivo_pch PRIVATE -Xclang -fno-pch-timestamp)
    target_compile_options(tandivo_plain_pch PRIVATE -Xclang -fno-pch-timestamp)
  endif()

  # Clang reads from a precompiled header only the declarations a unit uses,
  # so a large one costs little to load. The tests get their own, which adds
  # what nearly every test parses besides: QtTest, the network and SQL
  # classes the rigs hold, files and threads. Qt6::Test is not linked: it
  # defines each test's own folders (QT_TESTCASE_BUILDDIR), which would not
  # match the tests' definitions; a unit may define macros the header lacks.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/tandivo_test_pch.cpp CONTENT "// The tests' precompiled header's own unit.\n")
    add_library(tandivo_test_pch OBJECT ${PROJECT_BINARY_DIR}/pch/tandivo_test_pch.cpp)
    set_target_properties(tandivo_test_pch PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    target_link_libraries(tandivo_test_pch PRIVATE tandivo_pch_libs Qt6::Network Qt6::Sql Qt6::Concurrent)
    target_include_directories(tandivo_test_pch PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(tandivo_test_pch PRIVATE QT_TESTLIB_LIB)
    target_compile_options(tandivo_test_pch PRIVATE -Xclang -fno-pch-timestamp)
    target_precompile_headers(tandivo_test_pch PRIVATE ${TANDIVO_PCH_HEADERS}
      <array> <atomic> <condition_variable> <filesystem> <future> <map> <mutex> <set> <sstream>
      <thread> <variant>
      <QColor> <QDeadlineTimer> <QDir> <QEventLoop> <QFile> <QFileInfo> <QFuture> <QFutureWatcher>
      <QIODevice> <QMap> <QMetaObject> <QPromise> <QRegularExpression> <QSignalSpy> <QStringView>
      <QTemporaryDir> <QTemporaryFile> <QThread>
      <QAbstractItemModel> <QApplication> <QComboBox> <QStackedWidget>
      <QHostAddress> <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
      <QSqlDatabase> <QSqlQuery> <QSqlRecord>
      <QTest> <QCoro/QCoroFuture>)
  endif()
endif()

# tandivo_use_pch(<target> [SKIP_MOCS] [TEST] [SOURCE]): the target's units
# use a shared precompiled header: SOURCE, a library of src/ (which links
# tandivo_source_policy): the product's one; TEST: the tests' one where there
# is one; else the plain one. SKIP_MOCS leaves out the moc unit, which in a
# program of one source is empty and would only load the header.
function(tandivo_use_pch target)
  cmake_parse_arguments(ARG "SKIP_MOCS;TEST;SOURCE" "" "" ${ARGN})
  target_link_libraries(${target} PRIVATE tandivo_pch_libs)
  if(NOT TANDIVO_PCH)
    return()
  endif()
  if(ARG_SOURCE)
    target_precompile_headers(${target} REUSE_FROM tandivo_pch)
  elseif(ARG_TEST AND TARGET tandivo_test_pch)
    target_precompile_headers(${target} REUSE_FROM tandivo_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM tandivo_plain_pch)
  endif()
  if(ARG_SKIP_MOCS)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# moc reads only this project's headers (cmake/moc_own_includes.sh.in): the
# generated code is the same, and a test's moc step no longer reads the Qt
# and standard headers whole. TANDIVO_MOC_OWN_INCLUDES=OFF runs moc as it is.
option(TANDIVO_MOC_OWN_INCLUDES "Let moc read this project's headers only" ON)
if(TANDIVO_MOC_OWN_INCLUDES)
  get_target_property(TANDIVO_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_own_includes.sh.in ${PROJECT_BINARY_DIR}/moc/moc @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

  function(tandivo_moc_own_includes dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(automoc ${t} AUTOMOC)
      if(automoc)
        set_property(TARGET ${t} PROPERTY AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/moc/moc)
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(d ${subdirs})
      tandivo_moc_own_includes(${d})
    endforeach()
  endfunction()
  # Once every target exists.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tandivo_moc_own_includes ${PROJECT_SOURCE_DIR})
endif()
