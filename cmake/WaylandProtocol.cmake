# tavrin_wayland_protocol(TARGET XML): a static library TARGET with the client
# code wayland-scanner makes from the protocol description XML (its header,
# NAME-client-protocol.h, on the library's include path). Callers check
# wayland-client and wayland-scanner first.
function(tavrin_wayland_protocol target protocol)
  get_filename_component(name ${protocol} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  add_custom_command(
    OUTPUT ${generated}/${name}-client-protocol.h ${generated}/${name}.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
    COMMAND ${WAYLAND_SCANNER} client-header ${protocol} ${generated}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${protocol} ${generated}/${name}.c
    DEPENDS ${protocol})
  add_library(${target} STATIC ${generated}/${name}.c ${generated}/${name}-client-protocol.h)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  target_include_directories(${target} PUBLIC ${generated})
  target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
