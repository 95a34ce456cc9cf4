# The run-time name (SONAME) of a shared library the program opens with dlopen when first needed
# instead of linking it. Reading it from the file the -dev package installs gives the name the
# linker would have recorded; a file without one stops the configure step, so a wrong name fails
# the build and never the player.
function(gs_library_soname path out_var)
  if(NOT path OR NOT EXISTS "${path}")
    message(FATAL_ERROR "no shared library file to read a run-time name from: '${path}'")
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${path}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME[ \t]+([^ \t\r\n]+)" found "${headers}")
  if(failed OR NOT found)
    message(FATAL_ERROR "${path} names no SONAME")
  endif()
  set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
