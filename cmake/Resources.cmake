# netglass_resources(TARGET MANIFEST...) compiles the resources that the manifests list into
# TARGET. A manifest holds one resource a line, "TYPE NAME FILE", with FILE relative to the
# manifest's folder; a NAME of digits is a numeric id. Blank lines and lines starting with '#'
# are skipped. Each module (library or program) carries its own resources, as on the old
# platform, so the generated source goes into the target itself, never into a static library.
function(netglass_resources target)
  set(manifests)
  set(depends)
  foreach(m IN LISTS ARGN)
    get_filename_component(abs ${m} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    list(APPEND manifests ${abs})
    list(APPEND depends ${abs})
    get_filename_component(dir ${abs} DIRECTORY)
    file(STRINGS ${abs} lines)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line STREQUAL "" OR line MATCHES "^#")
        continue()
      endif()
      string(REGEX REPLACE "^[^ \t]+[ \t]+[^ \t]+[ \t]+" "" file "${line}")
      list(APPEND depends ${dir}/${file})
    endforeach()
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  string(REPLACE ";" "|" manifest_arg "${manifests}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DMANIFESTS=${manifest_arg} -DOUT=${out}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${depends} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE netglass_core)
endfunction()
