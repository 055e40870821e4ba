# Run by cpack after the components are installed into their staging folders and
# before they are packed: the installation prefix that CPack lays out (/usr/local)
# holds nothing of the suite, and a package must not ship it empty.
file(GLOB staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(folder ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${staged})
  set(prefix ${folder}/usr/local)
  if(IS_DIRECTORY ${prefix})
    file(GLOB_RECURSE inside LIST_DIRECTORIES false ${prefix}/*)
    if(NOT inside)
      file(REMOVE_RECURSE ${prefix})
    endif()
  endif()
endforeach()
