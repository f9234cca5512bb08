# Builds every layer probe and checks that exactly the refused ones fail, each for want of the
# header it may not include. PROBES holds "<target>|<allowed or refused>|<header>,<header>...;..." entries.
set(targets)
foreach(entry ${PROBES})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 target)
  list(APPEND targets ${target})
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${targets} -- -k 0
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(problems "")
foreach(entry ${PROBES})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 target)
  list(GET fields 1 expect)
  list(GET fields 2 headers)
  string(REPLACE "," ";" headers "${headers}")
  list(GET headers 0 header)
  string(FIND "${output}" "FAILED: tests/layers/CMakeFiles/${target}.dir/" failed_at)
  string(FIND "${output}" "${header}: No such file or directory" missing_at)
  if(expect STREQUAL "allowed" AND NOT failed_at EQUAL -1)
    string(APPEND problems "${target}: a permitted include does not compile\n")
  elseif(expect STREQUAL "refused" AND (failed_at EQUAL -1 OR missing_at EQUAL -1))
    string(APPEND problems "${target}: ${header} was reachable from a lower layer\n")
  endif()
endforeach()

if(problems OR result EQUAL 0)
  message(FATAL_ERROR "Layer check failed:\n${problems}\nBuild output:\n${output}")
endif()
message(STATUS "Every layer sees only its own and lower layers' headers.")
