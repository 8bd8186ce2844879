# Third-party libraries, all from Debian (see scripts/packages.txt).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(LibXml2 REQUIRED)
pkg_check_modules(ZV_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(ZV_GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(ZV_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZV_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(box2d REQUIRED)
find_package(RapidJSON REQUIRED)
add_library(zv_rapidjson INTERFACE)
target_include_directories(zv_rapidjson SYSTEM INTERFACE ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# JNI headers and libjvm from the Debian JDK.
# Debian's OpenJDK 17 wins over whatever else a machine has installed.
if(NOT DEFINED JAVA_HOME)
  file(GLOB zv_debian_jdks /usr/lib/jvm/java-17-openjdk-*)
  if(zv_debian_jdks)
    list(GET zv_debian_jdks 0 JAVA_HOME)
  endif()
endif()
set(ENV{JAVA_HOME} ${JAVA_HOME})
find_package(Java 17 REQUIRED COMPONENTS Development)
# Only the VM and the JNI headers: the bridge draws nothing through AWT, which the headless JDK
# of scripts/packages.txt does not ship.
find_package(JNI REQUIRED COMPONENTS JVM)

# stb is header-only in Debian's libstb-dev.
find_path(ZV_STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(zv_stb INTERFACE)
target_include_directories(zv_stb SYSTEM INTERFACE ${ZV_STB_INCLUDE_DIR})
