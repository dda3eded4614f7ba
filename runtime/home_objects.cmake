# tavo_home_objects(<prefix> <out-var> sources...)
# Builds each C source as its own object (C99, no extensions) and copies it
# to <home>/lib/<name>.o, installed to <prefix>/lib.  <out-var> receives the
# $<TARGET_OBJECTS:...> of every object, for a static library over them.
include_guard(GLOBAL)

function(tavo_home_objects prefix outvar)
  set(copies)
  set(objs)
  foreach(src ${ARGN})
    get_filename_component(name ${src} NAME_WE)
    string(MAKE_C_IDENTIFIER "${prefix}_${name}" tgt)
    add_library(${tgt} OBJECT ${src})
    set_target_properties(${tgt} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
                                            C_EXTENSIONS OFF)
    target_compile_options(${tgt} PRIVATE -pedantic)
    set(out ${TAVO_HOME}/lib/${name}.o)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_OBJECTS:${tgt}> ${out}
      DEPENDS ${tgt} $<TARGET_OBJECTS:${tgt}> VERBATIM)
    install(FILES ${out} DESTINATION lib)
    list(APPEND copies ${out})
    list(APPEND objs $<TARGET_OBJECTS:${tgt}>)
  endforeach()
  add_custom_target(${prefix}_home_objects ALL DEPENDS ${copies})
  set(${outvar} ${objs} PARENT_SCOPE)
endfunction()
