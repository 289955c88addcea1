# kestovar_tiers(<prefix> <root> [LINK <libraries>] [CHECKS <variable>])
#
# One static library per folder that <root>/tiers.txt names (bottom first), <prefix>_<folder>:
# the folder's sources, its headers and those of the tiers below it, linked only with the tier
# below it (and so with all of them) and, at the bottom, with LINK. Unless CHECKS is left out,
# each tier also gets a program, link_check_<prefix>_<folder>, linking every object of the tier
# with only the tiers below it: an object needing code or data that a higher tier defines fails
# that link. CHECKS names the variable that receives the checks' targets.
# Sets <prefix>_TIER_LIBS (bottom first) and <prefix>_INCLUDE_DIRS in the caller's scope.
function(kestovar_tiers prefix root)
  cmake_parse_arguments(T "" "CHECKS" "LINK" ${ARGN})
  file(STRINGS ${root}/tiers.txt rows REGEX "^[a-z_]+[ \t]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root}/tiers.txt)
  # A module outside every tier's folder would be compiled by no library.
  file(GLOB strays CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.H)
  if(strays)
    message(FATAL_ERROR "${strays}: a module lives in its tier's folder (${root}/tiers.txt)")
  endif()
  set(libs)
  set(dirs)
  set(below)
  foreach(row ${rows})
    string(REGEX MATCH "^[a-z_]+" folder "${row}")
    set(lib ${prefix}_${folder})
    file(GLOB srcs CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
    if(NOT srcs)
      message(FATAL_ERROR "${root}/${folder}: a tier's folder holds at least one source")
    endif()
    add_library(${lib} STATIC ${srcs})
    target_include_directories(${lib} PUBLIC ${root}/${folder})
    if(below)
      target_link_libraries(${lib} PUBLIC ${below})
    else()
      target_link_libraries(${lib} PUBLIC ${T_LINK})
    endif()
    if(T_CHECKS)
      set(main ${CMAKE_CURRENT_BINARY_DIR}/link_check_${lib}.cpp)
      file(CONFIGURE OUTPUT ${main} CONTENT
        "// Links every object of ${lib} with only the tiers below it.\n#include <cstdio>\n\nint main()\n{\n    std::printf(\"${lib} links with only the tiers below it\\n\");\n    return 0;\n}\n")
      add_executable(link_check_${lib} ${main})
      set_target_properties(link_check_${lib} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_checks)
      target_link_libraries(link_check_${lib} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>" ${below})
      list(APPEND checks link_check_${lib})
    endif()
    list(APPEND libs ${lib})
    list(APPEND dirs ${root}/${folder})
    set(below ${lib})
  endforeach()
  set(${prefix}_TIER_LIBS ${libs} PARENT_SCOPE)
  set(${prefix}_INCLUDE_DIRS ${dirs} PARENT_SCOPE)
  if(T_CHECKS)
    set(${T_CHECKS} ${checks} PARENT_SCOPE)
  endif()
endfunction()
