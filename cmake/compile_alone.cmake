# The sources that compile alone, outside the batches (paths from the repository's root): each
# defines a file-local name that another file of its batch defines too. A new source shifts the
# batches; where that brings two such names together the build stops at the second, which then
# goes on this list.
set(KESTOVAR_COMPILE_ALONE
  RUrirez/drawing/HL_GRAPH.cpp
  RUrirez/drawing/HL_INK.cpp
  RUrirez/formats/IO_AFL.cpp
  simulator/flight_model/air/WIND.cpp
  simulator/flight_model/build/MASSES.cpp
  simulator/flight_model/systems/ANNUNCIATORS.cpp
  simulator/flight_model/systems/AUTOPILOT.cpp
  simulator/flight_model/systems/FUEL_ICE.cpp
  simulator/flight_model/systems/GEAR_FLAPS.cpp
  simulator/flight_model/systems/NAV_RECEIVERS.cpp
  simulator/flight_model/systems/SYSTEMS.cpp
  simulator/links/HARDWARE_INPUT.cpp
  simulator/links/PLUGIN_NAV.cpp
  simulator/links/UDP_NET.cpp
  simulator/panel/ENGINE_GAUGES.cpp
  simulator/panel/FLIGHT_INSTRUMENTS.cpp
  simulator/panel/GAUGE_SCALE.cpp
  simulator/panel/HUD.cpp
  simulator/panel/MOVING_MAP.cpp
  simulator/panel/SPACE_DISPLAYS.cpp
  simulator/panel/VIEW_3D.cpp
  simulator/pilot_io/ATC_REPLIES.cpp
  simulator/pilot_io/JOYSTICK_SCREEN.cpp
  simulator/rendering/AIRPORTS.cpp
  simulator/rendering/CLOUDS.cpp
  simulator/rendering/LANDING_LIGHT.cpp
  simulator/rendering/LANDUSE.cpp
  simulator/rendering/MAPS.cpp
  simulator/rendering/MAP_VIEWS.cpp
  simulator/rendering/ROADS.cpp
  simulator/rendering/SCENE.cpp
  simulator/rendering/SKY.cpp
  simulator/rendering/SKY_OBJECTS.cpp
  simulator/rendering/SMOKE.cpp
  simulator/shell/SIM_WEIGHT_WINDOW.cpp
  # The sanitizer tests compile these again and link them in place of the library's own:
  # each must be an archive member alone.
  simulator/pilot_io/BUTTONS.cpp
  simulator/pilot_io/JOYSTICK.cpp
  simulator/scenery/TERRAIN_MESH.cpp
  simulator/shell/SIM_PREFS.cpp
  simulator/shell/SIM_UPDATE.cpp
)

# Marks them in every folder that makes a target of its own from the sources.
function(kestovar_compile_alone)
  set(files)
  foreach(f ${KESTOVAR_COMPILE_ALONE})
    list(APPEND files ${PROJECT_SOURCE_DIR}/${f})
  endforeach()
  if(NOT files)
    return()
  endif()
  get_property(dirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(all ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs d)
    list(APPEND all ${d})
    get_property(sub DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
  endwhile()
  foreach(d ${all})
    set_source_files_properties(${files} DIRECTORY ${d} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
