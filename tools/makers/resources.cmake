# The texts we write (menus, language texts, key files) are copied into the
# installation folder's Resources, keeping their sub-folders.
file(GLOB_RECURSE KESTOVAR_RESOURCE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Resources/*")
set(KESTOVAR_RESOURCE_COPIES)
foreach(src ${KESTOVAR_RESOURCE_FILES})
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/Resources" "${src}")
  set(dst "${KESTOVAR_DIR}/Resources/${rel}")
  add_custom_command(OUTPUT "${dst}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${dst}"
    DEPENDS "${src}" VERBATIM)
  list(APPEND KESTOVAR_RESOURCE_COPIES "${dst}")
endforeach()
add_custom_target(kestovar_resources ALL DEPENDS ${KESTOVAR_RESOURCE_COPIES})
