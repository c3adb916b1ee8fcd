# What `cmake --install` puts under the prefix, in four components (one Debian package each,
# cmake/Debian.cmake):
#   runtime      the versioned libraries (installed by tav_shared_library) and the catalogues
#   development  the headers, the unversioned library links, a CMake package, a pkg-config file,
#                the C host example
#   tools        cds and its manual page (tools/cds)
#   python       the Python binding and the Python host example
#
# Headers: the C interface directly in include/ (`#include <tav52817.h>` needs no flag), the C++
# headers under include/tav52817/ in one folder per library, each holding that library's headers
# under their source names ("platform/rtl/Variant.h"). A host's include path then names only the
# folders of the libraries it uses (tav52817::ui gives include/tav52817/ui and those below it),
# never folders called host/ or platform/ among its own.
include(CMakePackageConfigHelpers)

set(TAV_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR}/tav52817)

# tav_install_headers(library folder...): the public headers of the source folders (not the
# internal `_p.h`) into the include folder of library.
function(tav_install_headers library)
  foreach(folder ${ARGN})
    file(GLOB headers ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(FILTER headers EXCLUDE REGEX "_p\\.h$")
    install(FILES ${headers} DESTINATION ${TAV_INCLUDE_ROOT}/${library}/${folder} COMPONENT development)
  endforeach()
endfunction()
tav_install_headers(rtl platform/rtl)
tav_install_headers(data platform/data)
tav_install_headers(ui platform/ui)
tav_install_headers(ado platform/ado)
tav_install_headers(host host records)
install(FILES ${CMAKE_SOURCE_DIR}/client/Cli_tav52817.h DESTINATION ${TAV_INCLUDE_ROOT}/module/client COMPONENT development)
install(FILES ${CMAKE_SOURCE_DIR}/package/Pkg_tav52817.h DESTINATION ${TAV_INCLUDE_ROOT}/module/package COMPONENT development)
install(FILES ${CMAKE_SOURCE_DIR}/client/tav52817.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

# The CMake package: find_package(tav52817 CONFIG) from the prefix, whichever it is (it finds the
# prefix from its own place).
set(TAV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tav52817)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tav52817Config.cmake.in
  ${CMAKE_BINARY_DIR}/package/tav52817Config.cmake
  INSTALL_DESTINATION ${TAV_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR TAV_INCLUDE_ROOT TAV_CATALOGUE_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/tav52817ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/tav52817Config.cmake ${CMAKE_BINARY_DIR}/package/tav52817ConfigVersion.cmake
        DESTINATION ${TAV_CMAKE_DIR} COMPONENT development)

# The pkg-config file names the prefix it is installed under (pkg-config then recognises /usr's
# folders as the system's and leaves them out of the flags): written when installing, into the
# prefix given then (cmake --install --prefix, or /usr for the Debian packages). Everything else
# is filled in now, the prefix left as a placeholder for then.
set(TAV_PC_PREFIX "@TAV_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tav52817.pc.in ${CMAKE_BINARY_DIR}/package/tav52817.pc.in @ONLY)
install(CODE "
  set(TAV_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_BINARY_DIR}/package/tav52817.pc.in\" \"${CMAKE_BINARY_DIR}/package/pkgconfig/tav52817.pc\" @ONLY)
" COMPONENT development)
install(FILES ${CMAKE_BINARY_DIR}/package/pkgconfig/tav52817.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

# The examples, where Debian keeps a package's examples.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/c-host
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libtav52817-dev/examples COMPONENT development)

# The Python binding: the package python/tav52817, where Debian's Python 3 finds the modules of
# packages (dist-packages), with the Python host example written on it.
set(TAV_PYTHON_DIR lib/python3/dist-packages)
set(TAV_PYTHON_BINDING ${CMAKE_SOURCE_DIR}/python/tav52817)
if(EXISTS ${TAV_PYTHON_BINDING})
  install(DIRECTORY ${TAV_PYTHON_BINDING} DESTINATION ${TAV_PYTHON_DIR} COMPONENT python
          FILES_MATCHING PATTERN "*.py" PATTERN "__pycache__" EXCLUDE)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/python-host
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-tav52817/examples COMPONENT python)
endif()

# The licence travels with every installed tree (the Debian packages carry it in their copyright
# files instead).
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

include(${CMAKE_CURRENT_LIST_DIR}/Debian.cmake)
