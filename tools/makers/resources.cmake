# The texts we write (menus, language texts, key files) are copied into the installation
# folder's Resources, keeping their sub-folders, and the licences beside what they cover.

# Copies src into the installation folder as rel, and adds the copy to the list named `copies`.
function(kestovar_copy_in src rel copies)
  add_custom_command(OUTPUT "${KESTOVAR_DIR}/${rel}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${KESTOVAR_DIR}/${rel}"
    DEPENDS "${src}" VERBATIM)
  set(${copies} ${${copies}} "${KESTOVAR_DIR}/${rel}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE KESTOVAR_RESOURCE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Resources/*")
set(KESTOVAR_RESOURCE_COPIES)
foreach(src ${KESTOVAR_RESOURCE_FILES})
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/Resources" "${src}")
  kestovar_copy_in("${src}" "Resources/${rel}" KESTOVAR_RESOURCE_COPIES)
endforeach()
add_custom_target(kestovar_resources ALL DEPENDS ${KESTOVAR_RESOURCE_COPIES})

# The licence goes with every copy of the installation folder, as LICENSE at its top; the
# coastlines' licence (the LGPL, version 3, which the GPL's text completes) beside their notice
# (make_tiles writes it), from the system's common licences, as GSHHG's Debian package gives it.
set(KESTOVAR_LGPL3 /usr/share/common-licenses/LGPL-3)
if(NOT EXISTS ${KESTOVAR_LGPL3})
  message(FATAL_ERROR "${KESTOVAR_LGPL3} is missing: the scenery's coastlines ship with it (Debian's base-files)")
endif()
set(KESTOVAR_LICENCE_COPIES)
kestovar_copy_in("${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt" "LICENSE" KESTOVAR_LICENCE_COPIES)
kestovar_copy_in("${KESTOVAR_LGPL3}" "Resources/Earth nav data/GSHHG licence LGPL-3.0.txt" KESTOVAR_LICENCE_COPIES)
add_custom_target(kestovar_licences ALL DEPENDS ${KESTOVAR_LICENCE_COPIES})
