# cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
# Fails when a file of a library folder includes a header of a folder it may
# not depend on. The libraries below the translator read one way, each
# above the ones before it: lib/, oxr/, pdb/db/, pdb/lowlevel/, pdb/unparse/,
# pdb/classes/; the translator's folders sit above them
# (translator/README.md gives their edges). A folder's tests count as the
# folder; the files at the translator's root (the program) may include
# every folder. Code that no program links lives in the unlinked/ folders:
# it may use its layer, and nothing outside unlinked/ may include it.
#
# The translator reads the database's records only through the wrapper
# classes of pdb/classes: its folders include from pdb/ only those, the
# template unparser, the variant codes and C's operator levels, and its code
# never asks a wrapper for its record (record()). Its tests and fuzz
# targets may build records by hand.
#
# The road's own programs under platform/ stand beside the translator, not
# above it: none includes the translator's folders or another program's.
# c2pdb writes databases with the database's own constructors and writer,
# below the wrapper classes and the templates; its layer over the parser
# (c2pdb/cindex) includes nothing of tavo's, so that it is compared with the
# shared library alone; fwdgrad reads and writes the exchange form, never
# the database; pdb2c reads the whole database; the objects compiled into
# the user's program (pdfun, runmap) and run-fold-c include nothing of
# tavo's libraries. Nothing outside platform/ includes it.
cmake_minimum_required(VERSION 3.20)

# folder|allowed include prefixes|forbidden include prefixes. The longest
# folder that holds a file gives its rule.
set(unlinked "lib/unlinked/ oxr/unlinked/ pdb/lowlevel/unlinked/")
set(libs "lib/ oxr/ pdb/")
set(wrapped "lib/ oxr/ pdb/classes/ pdb/unparse/ pdb/db/variants.h pdb/lowlevel/c_syntax.h")
# The phase folders of the tree, which the core (the nodes, expr/) never
# includes: the run's TreeState holds the writer by its name alone.
set(ast_phases "translator/ast/canonicalize/ translator/ast/augment/ translator/ast/export/ translator/ast/unparse/")
set(rules
  "lib|lib/|${unlinked}"
  "lib/unlinked|lib/|"
  "oxr|lib/ oxr/|${unlinked}"
  "oxr/unlinked|lib/ oxr/|"
  "pdb/db|lib/ oxr/ pdb/db/|${unlinked}"
  "pdb/lowlevel|lib/ oxr/ pdb/db/ pdb/lowlevel/|${unlinked}"
  "pdb/lowlevel/unlinked|lib/ oxr/ pdb/db/ pdb/lowlevel/|"
  "pdb/unparse|lib/ oxr/ pdb/db/ pdb/lowlevel/ pdb/unparse/|${unlinked}"
  "pdb/classes|${libs}|${unlinked}"
  # The reader's fuzz target is a program over the whole database.
  "pdb/db/fuzz|${libs}|${unlinked}"
  # The tree and the module pass read the run through driver/RunView.h,
  # never through the driver's program object.
  "translator/driver|${wrapped} translator/driver/|${unlinked}"
  "translator/augment|${wrapped} translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h"
  "translator/ast/symbols|${wrapped} translator/ast/symbols/ translator/ast/Node.h translator/driver/|${unlinked} translator/driver/Driver.h"
  "translator/ast|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h ${ast_phases}"
  # Inside the tree: the core (the nodes, expr/) and symbols/ below the
  # phase folders; each phase uses the tree, never another phase, but for
  # augmentation, which exports.
  "translator/ast/expr|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h ${ast_phases}"
  "translator/ast/canonicalize|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h translator/ast/augment/ translator/ast/export/ translator/ast/unparse/"
  "translator/ast/export|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h translator/ast/canonicalize/ translator/ast/augment/ translator/ast/unparse/"
  "translator/ast/augment|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h translator/ast/canonicalize/ translator/ast/unparse/"
  "translator/ast/unparse|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h translator/ast/canonicalize/ translator/ast/augment/ translator/ast/export/"
  # The tree's tests and fuzz targets build and run every phase.
  "translator/ast/tests|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h"
  "translator/ast/augment/fuzz|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h"
  "translator/ast/augment/tests|${wrapped} translator/ast/ translator/augment/ translator/driver/|${unlinked} translator/driver/Driver.h"
  "translator/frontend|${wrapped} translator/frontend/ translator/ast/ translator/driver/|${unlinked}"
  "platform||"
  "platform/c2pdb|lib/ oxr/ pdb/db/ pdb/lowlevel/ platform/c2pdb/|${unlinked}"
  "platform/c2pdb/cindex|platform/c2pdb/cindex/|"
  "platform/fwdgrad|lib/ oxr/ platform/fwdgrad/|${unlinked}"
  "platform/pdb2c|${libs} platform/pdb2c/|${unlinked}")

# Sets out to TRUE when text starts with one of the prefixes that follow.
function(starts_with_any out text)
  set(r FALSE)
  foreach(p ${ARGN})
    string(FIND "${text}" "${p}" at)
    if(at EQUAL 0)
      set(r TRUE)
    endif()
  endforeach()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

set(files "")
foreach(top lib oxr pdb translator platform)
  file(GLOB_RECURSE f RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp ${SOURCE_DIR}/${top}/*.c)
  list(APPEND files ${f})
endforeach()
set(errors "")
foreach(f ${files})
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
  set(byHand FALSE)
  if(f MATCHES "^translator/(.*/)?(tests|fuzz)/")
    set(byHand TRUE)
    list(APPEND allowed pdb/)
  endif()
  if(f MATCHES "^translator/" AND NOT byHand)
    file(STRINGS ${SOURCE_DIR}/${f} asks REGEX "(\\.|->)[ \t]*record[ \t]*\\(")
    if(asks)
      string(APPEND errors "${f}: the translator may not ask a wrapper for its record (record()): use the accessors of pdb/classes\n")
    endif()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} lines
    REGEX "^[ \t]*#[ \t]*include[ \t]*\"(lib|oxr|pdb|translator|platform)/")
  foreach(l ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${l}")
    starts_with_any(ok "${inc}" ${allowed})
    starts_with_any(bad "${inc}" ${forbidden})
    if(NOT ok OR bad)
      string(APPEND errors "${f}: ${folder}/ may not include ${inc}\n")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Layering of the libraries broken:\n${errors}")
endif()
