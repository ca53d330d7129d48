# Writes a ctest file with one test per function of a Qt Test program, each running the program
# for that function alone, offscreen. Run after each build of the program:
#   cmake -D PROGRAM=<program file> -D NAME=<program name> -D OUTPUT=<ctest file>
#         -D WORKING_DIRECTORY=<folder> -D TIMEOUT=<seconds> -P qt_test_functions.cmake
# A program that cannot list its functions, or lists none, fails the build and leaves no
# ctest file behind. So does one that leaves a file or folder of its own (<name>-XXXXXX, as
# QTemporaryDir names them) in the temporary folder: the listing ends the program without
# destroying its test object, so a fixture must be made when the tests run, not with the object.
file(REMOVE "${OUTPUT}")
set(ENV{QT_QPA_PLATFORM} offscreen)
# A temporary folder of the listing's own, open to every user as /tmp is (a program may become
# another user before it lists).
string(RANDOM LENGTH 8 suffix)
set(scratch "/tmp/${NAME}-listing-${suffix}")
file(MAKE_DIRECTORY "${scratch}")
file(CHMOD "${scratch}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_WRITE
     GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
set(ENV{TMPDIR} "${scratch}")
execute_process(COMMAND "${PROGRAM}" -functions RESULT_VARIABLE result OUTPUT_VARIABLE listed
                ERROR_VARIABLE errors TIMEOUT 120)
file(GLOB left RELATIVE "${scratch}" "${scratch}/${NAME}-*")
file(REMOVE_RECURSE "${scratch}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} -functions failed (${result}):\n${listed}${errors}")
endif()
if(left)
  message(FATAL_ERROR "${NAME} -functions left ${left} in the temporary folder")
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
