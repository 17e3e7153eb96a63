# Runs after the last file of an install: writes the record of what this prefix holds, merged
# with the record of earlier installs into it, and puts the uninstaller beside it. The record is
# PREFIX/<datadir>/wren/install-manifest.txt: one line a path, relative to the prefix, "file " for
# an installed file and "folder " for a folder an install made (the deepest first).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(record_dir "${CMAKE_INSTALL_PREFIX}/${WREN_RECORD_DIR}")
set(manifest "${record_dir}/install-manifest.txt")

set(files "")
foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${installed}")
  if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
    message(WARNING "${installed} lies outside the prefix: the uninstaller leaves it")
  else()
    list(APPEND files "${relative}")
  endif()
endforeach()
set(folders ${WREN_MADE_DIRS})
if(EXISTS "${manifest}")
  file(STRINGS "${manifest}" earlier)
  foreach(line IN LISTS earlier)
    if(line MATCHES "^file (.+)$")
      list(APPEND files "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^folder (.+)$")
      list(APPEND folders "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES files)
list(SORT files)
list(REMOVE_DUPLICATES folders)
# A folder's path begins with the path of the folder above it, so descending order puts every
# folder before the one that holds it.
list(SORT folders ORDER DESCENDING)

file(RELATIVE_PATH up "${record_dir}" "${CMAKE_INSTALL_PREFIX}")
set(text "# What cmake --install put under this prefix; ${record_dir}/uninstall.sh removes it.\n")
string(APPEND text "prefix ${up}\n")
foreach(path IN LISTS files)
  string(APPEND text "file ${path}\n")
endforeach()
foreach(path IN LISTS folders)
  string(APPEND text "folder ${path}\n")
endforeach()
file(MAKE_DIRECTORY "${record_dir}")
file(WRITE "${manifest}.new" "${text}")
file(RENAME "${manifest}.new" "${manifest}")
file(COPY "${WREN_UNINSTALLER}" DESTINATION "${record_dir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
message(STATUS "To uninstall: sh \"${record_dir}/uninstall.sh\"")
