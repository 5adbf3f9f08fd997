# Runs a program and checks both how it ended and what it wrote. ctest alone does one or the other:
# with an output pattern set it ignores the exit code, so a run that crashes after printing the
# expected line would pass.
#   cmake -DEXPECT_EXIT=<code> [-DEXPECT_OUTPUT=<regex>] [-DREJECT_OUTPUT=<regex>]
#         -P RunProgram.cmake -- <program> [<argument>...]
# Each argument is bracket-quoted into the call, so an empty one stays an argument.
set(arguments "")
set(collect FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(collect)
    string(APPEND arguments " [==[${CMAKE_ARGV${i}}]==]")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(collect TRUE)
  endif()
endforeach()
if(arguments STREQUAL "")
  message(FATAL_ERROR "RunProgram.cmake: no program after --")
endif()

cmake_language(EVAL CODE
  "execute_process(COMMAND ${arguments} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)")
message("${output}")
set(problems)
if(NOT "${code}" STREQUAL "${EXPECT_EXIT}")
  list(APPEND problems "exit code '${code}', expected ${EXPECT_EXIT}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT output MATCHES "${EXPECT_OUTPUT}")
  list(APPEND problems "the output does not match '${EXPECT_OUTPUT}'")
endif()
if(DEFINED REJECT_OUTPUT AND output MATCHES "${REJECT_OUTPUT}")
  list(APPEND problems "the output matches '${REJECT_OUTPUT}'")
endif()
if(problems)
  list(JOIN problems "; " text)
  message(FATAL_ERROR "${text}")
endif()
