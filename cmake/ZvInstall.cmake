# `cmake --install`: the five layer libraries, their public headers (below include/, with the
# same paths as in the tree), the generated Resources/ and a package configuration, so that
# find_package(Zorvane CONFIG) gives zorvane::engine, zorvane::ui, zorvane::skeleton,
# zorvane::particle and zorvane::game with their dependencies found again. The particle
# runtime's headers are those of game/particle/, installed with the game's.
include(CMakePackageConfigHelpers)

set(ZV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zorvane)
set(ZV_INSTALL_RESOURCESDIR ${CMAKE_INSTALL_DATADIR}/zorvane/Resources)

# zv_rapidjson and zv_stb are interface targets of ours that the libraries name in their link
# interfaces; they travel in the export set with the system paths they point at.
install(TARGETS zv_engine zv_ui zv_skeleton zv_particle zv_game zv_rapidjson zv_stb
  EXPORT ZorvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set_target_properties(zv_rapidjson PROPERTIES EXPORT_NAME rapidjson)
set_target_properties(zv_stb PROPERTIES EXPORT_NAME stb)

foreach(layer engine ui skeleton game)
  set(zv_excludes "")
  if(layer STREQUAL "engine" AND NOT ZV_DESKTOP)
    foreach(header ${ZV_ENGINE_DESKTOP_HEADERS})
      list(APPEND zv_excludes PATTERN ${header} EXCLUDE)
    endforeach()
  elseif(layer STREQUAL "ui" AND NOT ZV_DESKTOP)
    list(APPEND zv_excludes PATTERN gallery EXCLUDE)
  endif()
  install(DIRECTORY ${ZV_SOURCE_DIR}/${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${layer}
    FILES_MATCHING PATTERN "*.h" ${zv_excludes})
endforeach()

if(ZV_BUILD_RESOURCES)
  install(DIRECTORY ${ZV_RESOURCES_DIR}/ DESTINATION ${ZV_INSTALL_RESOURCESDIR})
endif()

install(EXPORT ZorvaneTargets NAMESPACE zorvane:: DESTINATION ${ZV_INSTALL_CMAKEDIR})
configure_package_config_file(${ZV_SOURCE_DIR}/cmake/ZorvaneConfig.cmake.in
  ${ZV_BINARY_DIR}/ZorvaneConfig.cmake
  INSTALL_DESTINATION ${ZV_INSTALL_CMAKEDIR}
  PATH_VARS ZV_INSTALL_RESOURCESDIR)
write_basic_package_version_file(${ZV_BINARY_DIR}/ZorvaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${ZV_BINARY_DIR}/ZorvaneConfig.cmake ${ZV_BINARY_DIR}/ZorvaneConfigVersion.cmake
  DESTINATION ${ZV_INSTALL_CMAKEDIR})
