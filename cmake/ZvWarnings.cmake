# Warnings on, and errors, for the project's own targets only.
function(zv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor)
endfunction()

# A static library of one layer: every .cpp below DIR except those of EXCLUDE (files or
# folders, relative to DIR), include root = repository root (the install's include/ once
# installed).
function(zv_layer_library target dir)
  cmake_parse_arguments(L "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded ${L_EXCLUDE})
    if(IS_DIRECTORY ${dir}/${excluded})
      list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}/")
    else()
      list(REMOVE_ITEM sources ${dir}/${excluded})
    endif()
  endforeach()
  if(NOT sources)
    # A layer whose first sources have not landed yet still links.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${sources} "// placeholder for a layer with no sources yet\n")
  endif()
  add_library(${target} STATIC ${sources})
  target_compile_features(${target} PUBLIC cxx_std_17)  # the public headers need it too
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${ZV_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  zv_warnings(${target})
endfunction()

# Without the desktop parts, sources of tests and benchmarks that draw on the surfaceless EGL
# view, open an SDL window, start a Java VM or render the UI gallery are left out, also when
# they reach those headers through a helper header of the tests; the rest (no window, no sound
# device) still run.
set(ZV_DESKTOP_HEADER_REGEX
  "^#include \"(engine/view/GLViewHeadless|engine/view/GLViewSDL|engine/jni/EmbeddedJavaVM|ui/gallery/Gallery)\\.h\"")
function(zv_needs_desktop file result_var)
  set(pending ${file})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    list(APPEND seen ${current})
    file(STRINGS ${current} needs REGEX "${ZV_DESKTOP_HEADER_REGEX}")
    if(needs)
      set(${result_var} TRUE PARENT_SCOPE)
      return()
    endif()
    # The tests' own helper headers, beside the file or below tests/ and bench/.
    file(STRINGS ${current} includes REGEX "^#include \"[^\"]+\\.h\"")
    get_filename_component(here ${current} DIRECTORY)
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" name "${line}")
      foreach(candidate ${here}/${name} ${ZV_SOURCE_DIR}/${name})
        if(EXISTS ${candidate} AND candidate MATCHES "^${ZV_SOURCE_DIR}/(tests|bench)/")
          if(NOT candidate IN_LIST seen AND NOT candidate IN_LIST pending)
            list(APPEND pending ${candidate})
          endif()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${result_var} FALSE PARENT_SCOPE)
endfunction()

function(zv_drop_desktop_sources list_var)
  set(kept "")
  foreach(source ${${list_var}})
    zv_needs_desktop(${source} needs)
    if(NOT needs)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()
