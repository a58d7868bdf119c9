# Usage: cmake -DCONTENT_DIR=<folder> -DPACK=<name> -DVERSION=<x.y.z> -DFILES=<list file> -P MakeContentDocs.cmake
# FILES lists the pack's files, one per line, relative to CONTENT_DIR. Writes
# CONTENT_DIR/assetVersion.txt and CONTENT_DIR/assetList.txt (compact JSON, the
# pack's entry and every file with its MD5 and size), each through a temporary
# file so a broken build never leaves half a document behind.
foreach(var CONTENT_DIR PACK VERSION FILES)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "MakeContentDocs: ${var} is not set")
  endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+(\\.[0-9]+)(\\.[0-9]+)?(\\.[0-9]+)?$")
  message(FATAL_ERROR "MakeContentDocs: '${VERSION}' is not a version (two to four numbers)")
endif()

function(json_escape text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(write_whole path content)
  file(WRITE "${path}.tmp" "${content}")
  file(RENAME "${path}.tmp" "${path}")
endfunction()

file(STRINGS "${FILES}" rel_files)
list(SORT rel_files)
json_escape("${PACK}" pack_json)
set(entries "")
foreach(rel ${rel_files})
  if(rel STREQUAL "")
    continue()
  endif()
  if(rel MATCHES "(^|/)\\.\\.(/|$)" OR rel MATCHES "^/" OR rel MATCHES "\\\\")
    message(FATAL_ERROR "MakeContentDocs: '${rel}' is not a plain relative path")
  endif()
  set(path "${CONTENT_DIR}/${rel}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "MakeContentDocs: ${path} is listed but missing")
  endif()
  file(MD5 "${path}" md5)
  string(TOLOWER "${md5}" md5)
  file(SIZE "${path}" size)
  json_escape("${rel}" rel_json)
  if(NOT entries STREQUAL "")
    string(APPEND entries ",")
  endif()
  string(APPEND entries "{\"fileName\":\"${rel_json}\",\"md5\":\"${md5}\",\"size\":${size}}")
endforeach()

write_whole("${CONTENT_DIR}/assetVersion.txt"
  "{\"assetGameVersions\":[{\"gameName\":\"${pack_json}\",\"version\":\"${VERSION}\",\"isSplit\":false,\"isPreload\":false}]}")
write_whole("${CONTENT_DIR}/assetList.txt"
  "{\"assetNodes\":[{\"gameName\":\"${pack_json}\",\"assetFiles\":[${entries}]}]}")
