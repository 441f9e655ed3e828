# Precompiled headers for the Qt code and the GoogleTest programs. Parsing the Qt Widgets and
# QtTest headers costs clang about three seconds of CPU in every file that includes them, and
# GoogleTest's headers about two; a precompiled header is parsed once per build and loaded in a
# fraction of that. Each kind is compiled once, in a host target of its own, and reused by the
# targets of that kind (their compile flags match the host's: clang refuses a precompiled header
# built with other flags).
#
# On by default with clang (the sanitizer build, and em++), unless ccache runs the compiler (it
# caches no compile that loads a precompiled header unless told to be sloppy). Off with GCC: its
# late warnings (-Warray-bounds on an inlined std::string copy) misfire on code whose headers
# came from a precompiled header, and the GCC build is then the one that compiles every file
# with exactly the headers it includes (a missing #include shows there).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_brevanto_pch_default ON)
else()
  set(_brevanto_pch_default OFF)
endif()
option(BREVANTO_PCH "Precompile the Qt and GoogleTest headers" ${_brevanto_pch_default})

set(_brevanto_pch_dir ${CMAKE_BINARY_DIR}/pch)
# brevanto_pch_host(NAME HEADERS... LINK libraries...): the target whose precompiled header
# the others reuse, built from an empty file with NAME's flags.
function(brevanto_pch_host name)
  if(NOT BREVANTO_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 _a "" "" "HEADERS;LINK")
  file(MAKE_DIRECTORY ${_brevanto_pch_dir})
  file(CONFIGURE OUTPUT ${_brevanto_pch_dir}/${name}.cpp CONTENT "// precompiled-header host\n")
  add_library(${name} OBJECT ${_brevanto_pch_dir}/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${_a_LINK})
  target_precompile_headers(${name} PRIVATE ${_a_HEADERS})
endfunction()

# brevanto_use_pch(KIND targets...): the targets reuse host brevanto_pch_KIND.
function(brevanto_use_pch kind)
  if(NOT BREVANTO_PCH)
    return()
  endif()
  foreach(_t ${ARGN})
    target_precompile_headers(${_t} REUSE_FROM brevanto_pch_${kind})
  endforeach()
endfunction()

set(BREVANTO_PCH_QT_WIDGETS <QApplication> <QWidget> <QLineEdit> <QLabel> <QMenu> <QMenuBar>
  <QPushButton> <QRadioButton> <QMessageBox> <QTextEdit> <QTimer> <QAccessible>)
brevanto_pch_host(brevanto_pch_gtest
  HEADERS <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <optional> <string_view>
  LINK brevanto_warnings GTest::gtest GTest::gmock)
# The Qt layer and the program. The Qt Test programs have a host of their own beside them (in
# tests/qt): QtTest defines their build folder's path, which must be the same as the host's.
if(BREVANTO_WITH_QT)
  brevanto_pch_host(brevanto_pch_qt HEADERS ${BREVANTO_PCH_QT_WIDGETS}
    LINK brevanto_warnings Qt6::Widgets)
endif()
