# Build helpers shared by every component of tavo.

function(tavo_setup_flags)
  add_compile_options(-Wall -Wextra)
  if(TAVO_WERROR)
    add_compile_options(-Werror)
  endif()
  # Assertions guard states that must never be reached; keep them in every
  # build type.
  foreach(lang C CXX)
    foreach(cfg RELEASE RELWITHDEBINFO MINSIZEREL)
      string(REPLACE "-DNDEBUG" "" f "${CMAKE_${lang}_FLAGS_${cfg}}")
      set(CMAKE_${lang}_FLAGS_${cfg} "${f}" PARENT_SCOPE)
    endforeach()
  endforeach()
  if(TAVO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endfunction()

# tavo_component(<lib> DIRS d... [DEPS t...])
# Builds one static library from the *.cpp/*.c files of the directories
# (when there are any) and one GoogleTest executable per file
# <dir>/tests/*_test.cpp, linked with the library.
function(tavo_component lib)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  set(tests)
  foreach(d ${A_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${s})
    file(GLOB t CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/tests/*_test.cpp)
    list(APPEND tests ${t})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(${lib} STATIC ${srcs})
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(d ${A_DIRS})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${d})
      target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/${d})
    endif()
  endforeach()
  foreach(dep ${A_DEPS})
    if(TARGET ${dep})
      target_link_libraries(${lib} PUBLIC ${dep})
    endif()
  endforeach()
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    tavo_add_test(${name} ${t} LIBS ${lib})
  endforeach()
endfunction()

# tavo_add_test(<name> sources... [LIBS libs...])
# A GoogleTest executable whose cases are registered with CTest. Tests know
# the source tree, the build tree and the tavo home of the build tree.
function(tavo_add_test name)
  if(NOT TAVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_executable(${name} ${A_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/tests/death_test_leaks.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TAVO_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TAVO_HOME_DIR="${TAVO_HOME}"
    TAVO_TEST_ARCH="${TAVO_ARCH}")
  # The environment goes through the launcher: a list-valued ENVIRONMENT
  # property loses every entry after the first on its way through test
  # discovery.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;TAVO=${TAVO_HOME};TAVO_ARCH=${TAVO_ARCH}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# tavo_home_program(<target> <dir>): the program lands in <home>/<dir> of the
# build tree and is installed to <prefix>/<dir>.
function(tavo_home_program target dir)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVO_HOME}/${dir})
  install(TARGETS ${target} RUNTIME DESTINATION ${dir})
endfunction()

# tavo_home_library(<target>): a static library in <home>/lib.
function(tavo_home_library target)
  set_target_properties(${target} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${TAVO_HOME}/lib)
  install(TARGETS ${target} ARCHIVE DESTINATION lib)
endfunction()

# tavo_home_files(<dir> files... [PROGRAMS]): copies source files into
# <home>/<dir> at build time and installs them to <prefix>/<dir>.
function(tavo_home_files dir)
  cmake_parse_arguments(A "PROGRAMS" "" "" ${ARGN})
  set(outs)
  foreach(f ${A_UNPARSED_ARGUMENTS})
    get_filename_component(abs ${f} ABSOLUTE)
    get_filename_component(base ${f} NAME)
    set(out ${TAVO_HOME}/${dir}/${base})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${abs} ${out}
      DEPENDS ${abs} VERBATIM)
    list(APPEND outs ${out})
  endforeach()
  string(MAKE_C_IDENTIFIER "home_${dir}_${A_UNPARSED_ARGUMENTS}" tgt)
  string(SUBSTRING "${tgt}" 0 60 tgt)
  string(MD5 h "${A_UNPARSED_ARGUMENTS}${dir}")
  string(SUBSTRING "${h}" 0 8 h)
  add_custom_target(${tgt}_${h} ALL DEPENDS ${outs})
  if(A_PROGRAMS)
    install(PROGRAMS ${A_UNPARSED_ARGUMENTS} DESTINATION ${dir})
  else()
    install(FILES ${A_UNPARSED_ARGUMENTS} DESTINATION ${dir})
  endif()
endfunction()
