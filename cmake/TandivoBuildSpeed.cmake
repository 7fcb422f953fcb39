# What keeps a from-scratch build short on a two-core CI machine: a faster
# linker and unity batches (the asan preset turns CMAKE_UNITY_BUILD on).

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
