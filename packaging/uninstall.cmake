# [DESTDIR=...] cmake -DMANIFEST=install_manifest.txt -DFOLDERS=install_folders.txt -P uninstall.cmake
# Removes every file and link the manifest lists, then each folder the install
# created (FOLDERS, see install_folders.cmake) once it is empty. Folders that
# were there before the install (bin/, share/applications/, ...) are left alone,
# and so is a created folder that now holds files the install did not put there.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist (install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
set(folders)
if(EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" folders)
  list(POP_FRONT folders root)
  if(NOT root STREQUAL "# DESTDIR=$ENV{DESTDIR}")
    message(FATAL_ERROR "${FOLDERS} is of the install with ${root}: give uninstall the same DESTDIR")
  endif()
endif()
foreach(listed ${installed})
  # The manifest names the files without the DESTDIR they were installed under.
  set(path "$ENV{DESTDIR}${listed}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
      message(FATAL_ERROR "Could not remove ${path}")
    endif()
  endif()
endforeach()

# Deepest first, so that a parent is empty once its children are gone.
list(SORT folders ORDER DESCENDING)
foreach(listed ${folders})
  set(folder "$ENV{DESTDIR}${listed}")
  if(NOT IS_DIRECTORY "${folder}" OR IS_SYMLINK "${folder}")
    continue()
  endif()
  file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
  if(left)
    message(STATUS "Keeping ${folder}: it holds what the install did not put there")
  else()
    message(STATUS "Removing ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
# What is left of them is no longer the install's.
file(REMOVE "${FOLDERS}")
