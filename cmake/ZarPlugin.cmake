# zar_add_plugin(NAME SOURCES ... [LIBS ...] [OUTPUT_DIR dir] [PROFILE library|extended])
#
# A plug-in is a MODULE loaded with RTLD_LOCAL. It links its own private copy
# of the framework (as a separate DLL would), in the build its profile names
# (library by default; see framework/simframe/FrameworkProfile.h), binds to
# the host at run time and exports nothing: registration happens in its
# static initialisers.
function(zar_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;PROFILE" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PROFILE)
    set(ARG_PROFILE library)
  endif()
  add_library(${name} MODULE ${ARG_SOURCES} $<TARGET_OBJECTS:zar_profile_${ARG_PROFILE}>)
  target_link_libraries(${name} PRIVATE zar_framework ${ARG_LIBS})
  target_link_options(${name} PRIVATE
    -Wl,-Bsymbolic -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
      BUILD_RPATH "$ORIGIN;$ORIGIN/..")
  endif()
endfunction()
