# What `cmake --install` puts under the prefix: the libraries (installed by tav_shared_library),
# the public headers under include/tav52817 in the source tree's folders, a CMake package
# (find_package(tav52817 CONFIG) gives tav52817::module) and a pkg-config file. Both describe
# the prefix relative to themselves, so an installed tree may be moved (or packaged) whole.
include(CMakePackageConfigHelpers)

set(TAV_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR}/tav52817)
foreach(folder platform/rtl platform/data platform/ui platform/ado records host)
  file(GLOB headers ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(FILTER headers EXCLUDE REGEX "_p\\.h$")
  install(FILES ${headers} DESTINATION ${TAV_INCLUDE_ROOT}/${folder})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/client/Cli_tav52817.h ${CMAKE_SOURCE_DIR}/client/tav52817.h
        DESTINATION ${TAV_INCLUDE_ROOT}/client)
install(FILES ${CMAKE_SOURCE_DIR}/package/Pkg_tav52817.h DESTINATION ${TAV_INCLUDE_ROOT}/package)

set(TAV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tav52817)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tav52817Config.cmake.in
  ${CMAKE_BINARY_DIR}/package/tav52817Config.cmake
  INSTALL_DESTINATION ${TAV_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR TAV_INCLUDE_ROOT)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/tav52817ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/tav52817Config.cmake ${CMAKE_BINARY_DIR}/package/tav52817ConfigVersion.cmake
        DESTINATION ${TAV_CMAKE_DIR})

file(RELATIVE_PATH TAV_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/tav52817.pc.in ${CMAKE_BINARY_DIR}/package/tav52817.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/tav52817.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# cpack -G DEB: one package of the same files, for Debian 12.
set(CPACK_PACKAGE_NAME tav52817)
set(CPACK_PACKAGE_VENDOR "tav52817")
set(CPACK_PACKAGE_CONTACT "tav52817 maintainers <tav52817@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Combination screen module of a restaurant point of sale, with its runtime")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6core6, libqt6gui6, libqt6widgets6, libqt6sql6, libqt6sql6-sqlite, libpugixml1v5")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
include(CPack)
