# Third-party libraries, all from Debian (see scripts/packages.txt). The installed package
# configuration (cmake/ZorvaneConfig.cmake.in) finds the same ones again.
find_package(Threads REQUIRED)
if(NOT ANDROID)
  find_package(PkgConfig REQUIRED)
endif()
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
# GLES2: the NDK's libGLESv2 on a phone, pkg-config's glesv2 elsewhere.
if(ANDROID)
  set(ZV_GLES2_LIBRARY GLESv2)
else()
  pkg_check_modules(ZV_GLES2 REQUIRED IMPORTED_TARGET glesv2)
  set(ZV_GLES2_LIBRARY PkgConfig::ZV_GLES2)
endif()
if(ZV_DESKTOP)
  pkg_check_modules(ZV_EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(ZV_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(ZV_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
endif()
find_package(box2d REQUIRED)
find_package(RapidJSON REQUIRED)
add_library(zv_rapidjson INTERFACE)
target_include_directories(zv_rapidjson SYSTEM INTERFACE ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
if(ZV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(LibXml2 REQUIRED)  # the generated files' own readers in tests/tools
endif()
if(ZV_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# JNI: on a phone jni.h is part of the NDK's sysroot. Elsewhere the headers (and, for the
# desktop parts, libjvm and javac) come from the Debian JDK; its OpenJDK 17 wins over whatever
# else a machine has installed.
if(NOT ANDROID)
  if(NOT DEFINED JAVA_HOME)
    file(GLOB zv_debian_jdks /usr/lib/jvm/java-17-openjdk-*)
    if(zv_debian_jdks)
      list(GET zv_debian_jdks 0 JAVA_HOME)
    endif()
  endif()
  set(ENV{JAVA_HOME} ${JAVA_HOME})
  if(ZV_DESKTOP)
    find_package(Java 17 REQUIRED COMPONENTS Development)
    # Only the VM and the JNI headers: the bridge draws nothing through AWT, which the
    # headless JDK of scripts/packages.txt does not ship.
    find_package(JNI REQUIRED COMPONENTS JVM)
  else()
    find_path(ZV_JNI_INCLUDE_DIR jni.h HINTS ${JAVA_HOME}/include REQUIRED)
    get_filename_component(zv_jni_md_dir ${ZV_JNI_INCLUDE_DIR}/linux ABSOLUTE)
    set(JNI_INCLUDE_DIRS ${ZV_JNI_INCLUDE_DIR} ${zv_jni_md_dir})
  endif()
endif()

# stb is header-only in Debian's libstb-dev.
find_path(ZV_STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(zv_stb INTERFACE)
target_include_directories(zv_stb SYSTEM INTERFACE ${ZV_STB_INCLUDE_DIR})
