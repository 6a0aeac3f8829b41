# zar_add_plugin(NAME SOURCES ... [LIBS ...] [OUTPUT_DIR dir])
#
# A plug-in is a MODULE loaded with RTLD_LOCAL. It links its own private copy
# of the framework (as a separate DLL would), binds to the host at run time and
# exports nothing: registration happens in its static initialisers.
function(zar_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zar_framework ${ARG_LIBS})
  target_link_options(${name} PRIVATE
    -Wl,-Bsymbolic -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
      BUILD_RPATH "$ORIGIN;$ORIGIN/..")
  endif()
endfunction()
