# cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
# Fails when a file of a translator folder includes a header of a folder it
# may not depend on (translator/README.md gives the edges). A folder's tests
# count as the folder; the files at the translator's root (the program)
# may include every folder.
cmake_minimum_required(VERSION 3.20)

# folder|allowed include prefixes|forbidden headers (translator/ left out).
# The tree and the module pass read the run through driver/RunView.h, never
# through the driver's program object.
set(rules
  "driver|driver/|"
  "augment|augment/ driver/|driver/Driver.h"
  "ast/symbols|ast/symbols/ ast/Node.h driver/|driver/Driver.h"
  "ast|ast/ augment/ driver/|driver/Driver.h"
  "frontend|frontend/ ast/ driver/|")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/translator
  ${SOURCE_DIR}/translator/*.h ${SOURCE_DIR}/translator/*.cpp)
set(errors "")
foreach(f ${files})
  # The longest rule folder that holds f.
  set(folder "")
  set(allowed "")
  set(forbidden "")
  foreach(r ${rules})
    string(REPLACE "|" ";" parts "${r}")
    list(GET parts 0 d)
    list(GET parts 1 a)
    list(LENGTH parts np)
    set(x "")
    if(np GREATER 2)
      list(GET parts 2 x)
    endif()
    string(LENGTH "${d}" n)
    string(LENGTH "${folder}" m)
    if(f MATCHES "^${d}/" AND n GREATER m)
      set(folder "${d}")
      separate_arguments(allowed UNIX_COMMAND "${a}")
      separate_arguments(forbidden UNIX_COMMAND "${x}")
    endif()
  endforeach()
  if(folder STREQUAL "")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/translator/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"translator/")
  foreach(l ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"translator/([^\"]*)\".*" "\\1" inc "${l}")
    set(ok FALSE)
    foreach(a ${allowed})
      if(inc MATCHES "^${a}")
        set(ok TRUE)
      endif()
    endforeach()
    if(ok AND inc IN_LIST forbidden)
      set(ok FALSE)
    endif()
    if(NOT ok)
      string(APPEND errors "translator/${f}: ${folder}/ may not include translator/${inc}\n")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Layering of the translator broken:\n${errors}")
endif()
