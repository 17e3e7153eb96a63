# Runs before the first file of an install (see WREN_INSTALL_DIRS in the top CMakeLists.txt):
# notes which of the install's folders, and of the folders above them up to the prefix, are not
# there yet. install_end.cmake records them, so that an uninstall removes only folders it made.
# A staged install (DESTDIR set, as for a package) keeps no record.
set(WREN_MADE_DIRS "")
if("$ENV{DESTDIR}" STREQUAL "")
  if(NOT EXISTS "${CMAKE_INSTALL_PREFIX}")
    list(APPEND WREN_MADE_DIRS ".")
  endif()
  foreach(dir IN LISTS WREN_INSTALL_DIRS)
    if(IS_ABSOLUTE "${dir}")
      continue()
    endif()
    set(path "${dir}")
    while(NOT path STREQUAL "")
      if(NOT EXISTS "${CMAKE_INSTALL_PREFIX}/${path}")
        list(APPEND WREN_MADE_DIRS "${path}")
      endif()
      get_filename_component(path "${path}" DIRECTORY)
    endwhile()
  endforeach()
endif()
