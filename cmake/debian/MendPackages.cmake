# Run by cpack once it has made the Debian packages (CPACK_POST_BUILD_SCRIPTS, with the packages'
# files in CPACK_PACKAGE_FILES), to give them two things the DEB generator of CMake 3.25 does
# not do the way Debian does:
# - A debug-symbol package (-dbgsym) lists its files in md5sums under the folder cpack built it
#   in, and has no documentation folder. Its md5sums are written again with the paths inside the
#   package, and /usr/share/doc/<package>-dbgsym is made a link to the documentation of the
#   package it belongs to, as debhelper makes it.
# - A package of shared libraries gets postinst and postrm scripts that call ldconfig. Ours
#   activate dpkg's ldconfig trigger instead (a triggers file), as Debian's libraries do, so the
#   two scripts that cpack wrote, which do nothing else, are left out.
cmake_minimum_required(VERSION 3.25)

find_program(DPKG_DEB dpkg-deb REQUIRED)

# The maintainer scripts that cpack writes for ldconfig, word for word.
set(cpack_postinst "#!/bin/sh\n\nset -e\n\nif [ \"$1\" = \"configure\" ]; then\n\tldconfig\nfi\n")
set(cpack_postrm "#!/bin/sh\n\nset -e\n\nif [ \"$1\" = \"remove\" ]; then\n\tldconfig\nfi\n")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed: ${error}")
  endif()
endfunction()

function(field control name output)
  string(REGEX MATCH "(^|\n)${name}: ([^\n]*)" found "${control}")
  set(${output} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

foreach(package_file IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package_file} NAME)
  get_filename_component(folder ${package_file} DIRECTORY)
  set(tree ${folder}/_mend/${name})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${folder}/_mend)
  run(${DPKG_DEB} --raw-extract ${package_file} ${tree})
  file(READ ${tree}/DEBIAN/control control)
  field("${control}" Package package)
  set(changed OFF)

  field("${control}" Auto-Built-Package built)
  if(built STREQUAL "debug-symbols")
    field("${control}" Depends owner)
    string(REGEX REPLACE " .*" "" owner "${owner}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
    list(SORT files)
    set(sums "")
    foreach(file IN LISTS files)
      file(MD5 ${tree}/${file} sum)
      string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${owner} ${tree}/usr/share/doc/${package} SYMBOLIC)
    set(changed ON)
  endif()

  if(EXISTS ${tree}/DEBIAN/triggers)
    file(READ ${tree}/DEBIAN/triggers triggers)
    if(triggers MATCHES "activate-noawait ldconfig")
      foreach(script postinst postrm)
        if(EXISTS ${tree}/DEBIAN/${script})
          file(READ ${tree}/DEBIAN/${script} text)
          if(text STREQUAL cpack_${script})
            file(REMOVE ${tree}/DEBIAN/${script})
            set(changed ON)
          endif()
        endif()
      endforeach()
    endif()
  endif()

  if(changed)
    run(${DPKG_DEB} --root-owner-group -Zgzip --build ${tree} ${package_file})
    message(STATUS "Mended ${name}")
  endif()
  file(REMOVE_RECURSE ${folder}/_mend)
endforeach()
