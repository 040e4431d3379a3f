# Writes OUT, a C++ source that registers every resource of the manifests in MANIFESTS
# (separated by '|') with the module's resource table when the module is loaded.
string(REPLACE "|" ";" manifests "${MANIFESTS}")
set(arrays "")
set(entries "")
set(n 0)
foreach(manifest IN LISTS manifests)
  get_filename_component(dir ${manifest} DIRECTORY)
  file(STRINGS ${manifest} lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+(.+)$")
      message(FATAL_ERROR "${manifest}: bad resource line: ${line}")
    endif()
    set(type ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    set(file ${dir}/${CMAKE_MATCH_3})
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "static const unsigned char kData${n}[] = {${bytes}0};\n")
    if(name MATCHES "^[0-9]+$")
      string(APPEND entries "  {\"${type}\", nullptr, ${name}, kData${n}, ${size}},\n")
    else()
      string(APPEND entries "  {\"${type}\", \"${name}\", -1, kData${n}, ${size}},\n")
    endif()
    math(EXPR n "${n} + 1")
  endforeach()
endforeach()
file(WRITE ${OUT}.tmp "// Generated from the resource manifests; do not edit.
#include \"core/Resource.h\"

namespace {
${arrays}
const netglass::ResourceEntry kEntries[] = {
${entries}  {nullptr, nullptr, -1, nullptr, 0},
};
[[maybe_unused]] const bool kRegistered = netglass::RegisterResources(kEntries, ${n});
}  // namespace
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
