# tavrel_precompile_headers(<target> [<header> ...]): compiles the standard headers most files use,
# and the given headers (names found through the target's include folders, e.g. CTessel.h), once
# for the target, and has every C++ file of the target start from that compiled state. The C++20
# standard headers alone are some 80,000 lines a file.
#
# Only headers that change seldom belong here: an edit of one rebuilds every file of the target,
# not just the files that include it. The game's own headers (COmnGame.h, CGameSprite.h ...) are
# left out for that reason.
#
# A precompiled header forces its headers into every file of the target, before the file's own
# lines: a file that must come before them (one that defines a macro the headers read) sets
# SKIP_PRECOMPILE_HEADERS, with the reason.
#
# The compiler cache: gcc writes a precompiled header that differs from run to run, so the files
# that use it are served from the cache only when the header itself is (the cache keeps it like an
# object). The settings the cache needs for that are in the launcher (CMakeLists.txt).
option(TAVREL_PCH "Precompile the standard and base headers most files include" ON)

set(TAVREL_PCH_STANDARD_HEADERS
  algorithm atomic cstdint cstdio cstdlib cstring functional map memory mutex string vector)

function(tavrel_precompile_headers sTarget)
  # gcc only: clang's precompiled headers record the time of each header they read, which a header
  # served by the compiler cache does not keep (the fuzz preset builds with clang).
  if(NOT TAVREL_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(lHeaders)
  foreach(sHeader IN LISTS TAVREL_PCH_STANDARD_HEADERS ARGN)
    list(APPEND lHeaders "$<$<COMPILE_LANGUAGE:CXX>:<${sHeader}$<ANGLE-R>>")
  endforeach()
  target_precompile_headers(${sTarget} PRIVATE ${lHeaders})
  # Keeps the header's use visible to the cache when it preprocesses a file.
  target_compile_options(${sTarget} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endfunction()
