# BREVANTO_LINKER names the linker every program and module of ours is linked with (passed as
# -fuse-ld=NAME): the Makefile picks mold where it is installed, which links the test programs
# with their debug information several times faster than ld.bfd. Empty (a plain cmake build):
# the compiler's default linker. A name the compiler cannot link with stops the configure.
set(BREVANTO_LINKER "" CACHE STRING "Linker to link with (-fuse-ld=NAME: mold, lld, gold, bfd), empty for the default")
if(BREVANTO_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${BREVANTO_LINKER}" BREVANTO_LINKER_WORKS_${BREVANTO_LINKER})
  if(NOT BREVANTO_LINKER_WORKS_${BREVANTO_LINKER})
    message(FATAL_ERROR "BREVANTO_LINKER=${BREVANTO_LINKER}: ${CMAKE_CXX_COMPILER} cannot link with -fuse-ld=${BREVANTO_LINKER}")
  endif()
  add_link_options(-fuse-ld=${BREVANTO_LINKER})
  # mold links in a child process and lets the caller go before the child has ended, so the
  # child's CPU time is counted nowhere (not in make's, nor in CI's measure): link in the
  # process that was started.
  if(BREVANTO_LINKER STREQUAL "mold")
    add_link_options(-Wl,--no-fork)
  endif()
endif()
