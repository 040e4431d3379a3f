# The areas of the tree and the rules that hold them apart.
#
# An area is a folder with its own CMakeLists.txt (platform/gdi, chart, setup/reg, ...). The top
# CMakeLists.txt declares the areas in the order of the layering, each with the areas it uses;
# an area may include the headers of the areas it uses and of what they use, and nothing else.
# An area may hold others in its subfolders (declared before it, as it uses them); their files
# are theirs, not the outer area's.
# Three checks keep the build honest:
#   - a declared folder that is missing fails the configure, so no area drops out unnoticed;
#   - every .cpp file of a folder must be listed by one of its targets, or by those of the area
#     nested in it that holds it (checked at every configure, and a new file makes the next
#     build configure again);
#   - every quoted #include of every area's sources is held to the layering in every build
#     (cmake/check-layers.py, run before any library or program of an area is built).

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# netglass_folder(FOLDER): adds FOLDER (relative to the top of the tree), which must exist, and
# checks that its targets list every .cpp file in it.
function(netglass_folder folder)
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT EXISTS ${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${folder}: the folder or its CMakeLists.txt is missing")
  endif()
  add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/${folder})
  _netglass_check_listed(${folder})
endfunction()

# netglass_area(FOLDER [USES AREA...]): adds the area in FOLDER, which may use the areas named,
# each declared before it (so the layering has no cycle).
function(netglass_area folder)
  cmake_parse_arguments(A "" "" "USES" ${ARGN})
  get_property(declared GLOBAL PROPERTY NETGLASS_AREAS)
  foreach(used IN LISTS A_USES)
    if(NOT used IN_LIST declared)
      message(FATAL_ERROR "area ${folder} uses ${used}, which is not an area declared before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY NETGLASS_AREAS ${folder})
  list(JOIN A_USES " " uses)
  set_property(GLOBAL APPEND_STRING PROPERTY NETGLASS_LAYERS "${folder}: ${uses}\n")
  netglass_folder(${folder})
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set_property(GLOBAL APPEND PROPERTY NETGLASS_AREA_TARGETS ${targets})
endfunction()

# netglass_area_includes(TARGET PUBLIC|PRIVATE): TARGET's headers are included as
# "AREA/Name.h" (the platform areas without their "platform/", as "gdi/DC.h"). The include root
# holds nothing but the area, so a target sees the headers of its own area and of the libraries
# it links, never the whole tree.
function(netglass_area_includes target visibility)
  file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "^platform/" "" name ${area})
  string(REPLACE "/" "-" root_name ${area})
  set(root ${CMAKE_BINARY_DIR}/include/${root_name})
  get_filename_component(parent ${root}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} ${visibility} ${root})
endfunction()

# netglass_check_layers(): after every area is declared, runs the layering check in every build
# that builds anything of an area.
function(netglass_check_layers)
  get_property(layers GLOBAL PROPERTY NETGLASS_LAYERS)
  get_property(areas GLOBAL PROPERTY NETGLASS_AREAS)
  set(layers_file ${CMAKE_BINARY_DIR}/layers.txt)
  file(WRITE ${layers_file}.tmp "${layers}")
  file(COPY_FILE ${layers_file}.tmp ${layers_file} ONLY_IF_DIFFERENT)
  set(sources)
  foreach(area IN LISTS areas)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${area}/*.h ${CMAKE_SOURCE_DIR}/${area}/*.hpp
      ${CMAKE_SOURCE_DIR}/${area}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(script ${CMAKE_SOURCE_DIR}/cmake/check-layers.py)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${script} ${CMAKE_SOURCE_DIR} ${layers_file} ${stamp}
    DEPENDS ${script} ${layers_file} ${sources}
    COMMENT "Checking every include of the areas against the layering"
    VERBATIM)
  add_custom_target(netglass_layers DEPENDS ${stamp})
  get_property(targets GLOBAL PROPERTY NETGLASS_AREA_TARGETS)
  foreach(target IN LISTS targets)
    add_dependencies(${target} netglass_layers)
  endforeach()
endfunction()

# Fails the configure when a .cpp file below FOLDER is in none of its targets' sources; the
# files of an area nested in FOLDER are that area's to list.
function(_netglass_check_listed folder)
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  get_property(areas GLOBAL PROPERTY NETGLASS_AREAS)
  set(nested)
  foreach(area IN LISTS areas)
    string(FIND "${area}" "${folder}/" at)
    if(at EQUAL 0)
      list(APPEND nested ${CMAKE_SOURCE_DIR}/${area}/)
    endif()
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(listed)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
      list(APPEND listed ${source})
    endforeach()
  endforeach()
  file(GLOB_RECURSE present CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(missing)
  foreach(file IN LISTS present)
    foreach(inner IN LISTS nested)
      string(FIND "${file}" "${inner}" at)
      if(at EQUAL 0)
        set(file "")
        break()
      endif()
    endforeach()
    if(file AND NOT file IN_LIST listed)
      file(RELATIVE_PATH file ${CMAKE_SOURCE_DIR} ${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "${folder}: no target lists these sources (add them to ${folder}/CMakeLists.txt):\n  ${missing}")
  endif()
endfunction()
