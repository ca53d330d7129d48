# Writes a ctest file with one test per function of a Qt Test program, each running the program
# for that function alone, offscreen. Run after each build of the program:
#   cmake -D PROGRAM=<program file> -D NAME=<program name> -D OUTPUT=<ctest file>
#         -D WORKING_DIRECTORY=<folder> -D TIMEOUT=<seconds> -P qt_test_functions.cmake
# A program that cannot list its functions, or lists none, fails the build and leaves no
# ctest file behind.
file(REMOVE "${OUTPUT}")
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" -functions RESULT_VARIABLE result OUTPUT_VARIABLE listed
                ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} -functions failed (${result}):\n${listed}${errors}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listed}")
if(NOT functions)
  message(FATAL_ERROR "${NAME} -functions listed no test function:\n${listed}${errors}")
endif()
set(tests "")
foreach(function IN LISTS functions)
  string(REPLACE "()" "" function "${function}")
  string(APPEND tests
         "add_test([=[${NAME}.${function}]=] [=[${PROGRAM}]=] [=[${function}]=])\n"
         "set_tests_properties([=[${NAME}.${function}]=] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen "
         "TIMEOUT ${TIMEOUT} WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=])\n")
endforeach()
file(WRITE "${OUTPUT}" "${tests}")
