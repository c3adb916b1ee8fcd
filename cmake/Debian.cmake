# `cpack -G DEB` in the build folder: one Debian package per install component (cmake/Install.cmake),
# split as Debian splits a library:
#   libtav52817-1      runtime: the versioned libraries and the catalogues (named after the SONAME)
#   libtav52817-dev    development: headers, unversioned links, CMake package, .pc, C example
#   tav52817-tools     cds and its manual page
#   python3-tav52817   the Python binding (Architecture: all)
# and a -dbgsym package beside each package of programs, holding the debug symbols that are
# stripped from the shipped files. Dependencies on other packages come from dpkg-shlibdeps; the
# runtime package declares its libraries (shlibs) and activates the ldconfig trigger.
#
# Each package carries its copyright file (machine-readable, with the text of LICENSE), the
# changelog, and an override for each lintian warning that does not apply to packages of ours,
# saying why (cmake/debian/lintian-overrides).
set(TAV_DEBIAN_RELEASE 1)
set(TAV_DEBIAN_VERSION ${PROJECT_VERSION}-${TAV_DEBIAN_RELEASE})
set(TAV_DEBIAN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/debian)
set(TAV_DEBIAN_BUILD ${CMAKE_BINARY_DIR}/debian)

# The copyright file from LICENSE: its holder line, and the licence's text as a paragraph of the
# copyright format (each line indented, blank lines as " .").
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE TAV_LICENSE_LINES)
set(TAV_COPYRIGHT "")
set(TAV_LICENSE_TEXT "")
set(TAV_IN_LICENSE_TEXT OFF)
foreach(line IN LISTS TAV_LICENSE_LINES)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(TAV_COPYRIGHT "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Permission is hereby granted")
    set(TAV_IN_LICENSE_TEXT ON)
  endif()
  if(TAV_IN_LICENSE_TEXT)
    if(line STREQUAL "")
      string(APPEND TAV_LICENSE_TEXT " .\n")
    else()
      string(APPEND TAV_LICENSE_TEXT " ${line}\n")
    endif()
  endif()
endforeach()
if(NOT TAV_COPYRIGHT OR NOT TAV_LICENSE_TEXT)
  message(FATAL_ERROR "LICENSE holds no \"Copyright (c) ...\" line or no licence text")
endif()
string(STRIP "${TAV_LICENSE_TEXT}" TAV_LICENSE_TEXT)
string(PREPEND TAV_LICENSE_TEXT " ")
configure_file(${TAV_DEBIAN_SOURCE}/copyright.in ${TAV_DEBIAN_BUILD}/copyright @ONLY)
configure_file(${TAV_DEBIAN_SOURCE}/changelog.in ${TAV_DEBIAN_BUILD}/changelog.Debian @ONLY)
tav_compressed(tav_debian_changelog ${TAV_DEBIAN_BUILD}/changelog.Debian)

# tav_debian_package(component package section description): the package of one component, with
# its copyright, changelog and lintian overrides. The description's first line is its synopsis;
# cpack indents the rest, an empty line parting paragraphs. The Debian files are installed for cpack only
# (EXCLUDE_FROM_ALL): an installed tree has LICENSE instead.
function(tav_debian_package component package section description)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package} PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_COMPONENT_${upper}_DESCRIPTION "${description}" PARENT_SCOPE)
  install(FILES ${TAV_DEBIAN_BUILD}/copyright ${TAV_DEBIAN_BUILD}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${TAV_DEBIAN_SOURCE}/lintian-overrides RENAME ${package}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()

set(TAV_RUNTIME_PACKAGE libtav52817-${TAV_SOVERSION})
tav_debian_package(runtime ${TAV_RUNTIME_PACKAGE} libs
"combination screen module of a restaurant point of sale
A module that a point of sale loads to build one sale line shared by several
products in fractions, such as a pizza of two or three flavours: the operator
picks the flavours, the quantity is split into shares, and the store's charge
rule prices them.

This package holds the module, the runtime libraries it stands on, and the
catalogues of the operator's languages (Brazilian Portuguese, English and
Spanish).")
tav_debian_package(development libtav52817-dev libdevel
"combination screen module of a restaurant point of sale - development files
A module that a point of sale loads to build one sale line shared by several
products in fractions, such as a pizza of two or three flavours.

This package holds what a host program is built with: the C interface
(tav52817.h), the C++ headers of the module and its runtime, the CMake package
and the pkg-config file, and a complete host written in C.")
tav_debian_package(tools tav52817-tools utils
"list files of a restaurant point of sale on the command line
cds shows the field definitions and records of the list files that the point
of sale and its combination screen module read (as a table, CSV or JSON),
rewrites them between their XML and binary forms, and changes fields of a
record in place.")
tav_debian_package(python python3-tav52817 python
"combination screen module of a restaurant point of sale - Python 3 binding
A module that a point of sale loads to build one sale line shared by several
products in fractions, such as a pizza of two or three flavours.

This package lets a point of sale written in Python 3 call the module: its
services as Python callables, its states and error codes as enumerations, and
its errors as an exception carrying the code. It comes with a complete host.")

set(CPACK_PACKAGE_NAME tav52817)
set(CPACK_PACKAGE_VENDOR tav52817)
set(CPACK_PACKAGE_CONTACT "${TAV_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools)
if(EXISTS ${TAV_PYTHON_BINDING})
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TAV_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE tav52817)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from what the programs and libraries link (dpkg-shlibdeps). Our own libraries are
# found in the build's library folder and left to the packages' own dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_POST_BUILD_SCRIPTS ${TAV_DEBIAN_SOURCE}/MendPackages.cmake)

# The single package "tav52817" of earlier builds held what the runtime and development packages
# now hold (in other folders): they take its place, and apt removes it.
foreach(component RUNTIME DEVELOPMENT)
  set(CPACK_DEBIAN_${component}_PACKAGE_BREAKS "tav52817 (<< ${TAV_DEBIAN_VERSION})")
  set(CPACK_DEBIAN_${component}_PACKAGE_REPLACES "tav52817 (<< ${TAV_DEBIAN_VERSION})")
endforeach()
# The runtime: what dpkg-shlibdeps finds, and the SQLite driver of Qt SQL, which the module loads
# as a plugin (no link names it): every call opens a database connection, an empty SQLite file at
# least. PostgreSQL's driver for stores that keep their database on a server.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${TAV_DEBIAN_SOURCE}/runtime/triggers)
# The C++ headers include Qt's, and the CMake package finds Qt.
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
# The binding loads the runtime's module (ctypes): of this version or a later one, as the shlibs
# policy of the runtime says (an Architecture: all package cannot ask for the same build).
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any, ${TAV_RUNTIME_PACKAGE} (>= ${TAV_DEBIAN_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${TAV_DEBIAN_SOURCE}/python/postinst ${TAV_DEBIAN_SOURCE}/python/prerm)
include(CPack)
