# Third-party libraries of the browser build: the ones web/deps.sh built with Emscripten into
# ZV_WEB_DEPS ({include,lib}), under the target names the layers link on the desktop, so the
# layers' own CMake files stay as they are. GL comes with Emscripten (WebGL behind GLES2).
# The download is the code: size-optimised (-Oz), LLVM bitcode linked with link-time
# optimisation (the libraries of web/deps.sh are bitcode too), and the C++ exceptions that the
# code catches as WebAssembly's own (no JavaScript wrapper around every call that may throw).
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "" FORCE)
add_compile_options(-flto -fwasm-exceptions)
add_link_options(-flto -fwasm-exceptions -Oz)

set(ZV_WEB_DEPS "" CACHE PATH "the libraries web/deps.sh built (build/web/deps)")
if(NOT EXISTS "${ZV_WEB_DEPS}/stamp")
  message(FATAL_ERROR "ZV_WEB_DEPS='${ZV_WEB_DEPS}' holds no libraries built by web/deps.sh")
endif()

function(zv_web_library target lib)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${ZV_WEB_DEPS}/lib/${lib}
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
set(inc ${ZV_WEB_DEPS}/include)
zv_web_library(ZLIB::ZLIB libz.a ${inc})
zv_web_library(SQLite::SQLite3 libsqlite3.a ${inc})
zv_web_library(Freetype::Freetype libfreetype.a ${inc}/freetype2)
zv_web_library(LibXml2::LibXml2 libxml2.a ${inc}/libxml2)
zv_web_library(box2d::box2d libbox2d.a ${inc})
zv_web_library(zv_web_png libpng16.a ${inc})
zv_web_library(zv_web_sdl2 libSDL2.a ${inc}/SDL2)
zv_web_library(zv_web_sdl2_mixer libSDL2_mixer.a ${inc}/SDL2)
zv_web_library(zv_web_vorbisfile libvorbisfile.a ${inc})
zv_web_library(zv_web_vorbis libvorbis.a ${inc})
zv_web_library(zv_web_ogg libogg.a ${inc})
add_library(PkgConfig::ZV_SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::ZV_SDL2 INTERFACE zv_web_sdl2)
add_library(PkgConfig::ZV_SDL2_MIXER INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::ZV_SDL2_MIXER INTERFACE zv_web_sdl2_mixer zv_web_vorbisfile
  zv_web_vorbis zv_web_ogg zv_web_sdl2)
# WebGL and its EGL come with Emscripten's own libraries.
add_library(PkgConfig::ZV_EGL INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::ZV_GLES2 INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

add_library(zv_rapidjson INTERFACE)
target_include_directories(zv_rapidjson SYSTEM INTERFACE ${inc}/rapidjson-root)
add_library(zv_stb INTERFACE)
target_include_directories(zv_stb SYSTEM INTERFACE ${inc}/stb)

# The JNI interface headers of Debian's JDK (only these two, copied): the page's script
# stands where the Java side is, behind a JNI environment of our own (web/jni).
file(GLOB zv_jdk_includes /usr/lib/jvm/java-17-openjdk-*/include)
if(NOT zv_jdk_includes)
  message(FATAL_ERROR "the JNI headers of openjdk-17-jdk-headless are missing (scripts/bootstrap)")
endif()
list(GET zv_jdk_includes 0 zv_jdk_include)
set(JNI_INCLUDE_DIRS ${ZV_BINARY_DIR}/jni-include)
file(COPY ${zv_jdk_include}/jni.h ${zv_jdk_include}/linux/jni_md.h DESTINATION ${JNI_INCLUDE_DIRS})
