# The compilers this project is built with. g++ before 13 builds coroutines
# wrongly: a temporary made inside a co_await expression (the result of a
# conditional passed as an argument, a lambda with captures) is destroyed
# twice, and the program then corrupts its heap and crashes later, far from
# the cause. Such expressions are ordinary C++; steering round each one by
# hand would not hold. A plain `cmake -S . -B build` on
# Debian 12 picks g++ 12: configuration refuses it and names what to use;
# every preset builds with clang++-14.
function(tandivo_check_compiler)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR
      "g++ ${CMAKE_CXX_COMPILER_VERSION} builds this project's coroutines wrongly (a temporary inside a "
      "co_await is destroyed twice), and the program then corrupts its heap. Build with clang: a preset "
      "(cmake --preset debug, asan, release or demo: all use clang++-14), or in a new build folder: "
      "cmake -S . -B build/clang -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
endfunction()
