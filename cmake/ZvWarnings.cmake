# Warnings on, and errors, for the project's own targets only.
function(zv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor)
endfunction()

# A static library of one layer: every .cpp below DIR except those of EXCLUDE (paths relative
# to DIR), include root = repository root (the install's include/ once installed).
function(zv_layer_library target dir)
  cmake_parse_arguments(L "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${dir}/${excluded})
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

# Without the desktop parts, sources of tests and benchmarks that draw on the surfaceless EGL view, open an SDL
# window or start a Java VM are left out; the rest (no window, no sound device) still run.
function(zv_drop_desktop_sources list_var)
  set(kept "")
  foreach(source ${${list_var}})
    file(STRINGS ${source} needs REGEX
      "^#include \"(engine/view/GLViewHeadless|engine/view/GLViewSDL|engine/jni/EmbeddedJavaVM|ui/gallery/Gallery)\\.h\"")
    if(NOT needs)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

