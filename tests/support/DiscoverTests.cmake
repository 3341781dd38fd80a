include_guard(GLOBAL)

# tarnby_discover_tests(TARGET LABELS label... [TIMEOUT seconds] [SLOW regex...]
#                       [ALONE filter])
#
# Registers every GoogleTest case of TARGET with CTest, each as a process of
# its own so that ctest -j runs them side by side. gtest_discover_tests cannot
# pass a list of labels through its PROPERTIES, so the labels are set from a
# file that CTest reads after the discovery. Cases whose full name matches a
# SLOW pattern (they wait on the real clock) also get the label "slow", so
# `ctest -LE slow` leaves them out.
#
# In a Windows build the whole program is one test, labelled "windows" too,
# run under Wine (the target's emulator): starting Wine costs up to seconds,
# once per program rather than once per case. GoogleTest's own output names
# each case that failed. The cases matching an ALONE filter (GoogleTest's
# --gtest_filter form) run as a second test, TARGET_alone, in a process of
# their own.
function(tarnby_discover_tests target)
  cmake_parse_arguments(ARG "" "TIMEOUT;ALONE" "LABELS;SLOW" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  if(WIN32)
    # The first program to run may have to make the Wine prefix (about 20 s).
    if(ARG_ALONE)
      add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${ARG_ALONE})
      add_test(NAME ${target}_alone COMMAND ${target} --gtest_filter=${ARG_ALONE})
      set_tests_properties(${target}_alone PROPERTIES LABELS "${ARG_LABELS};windows" TIMEOUT 600)
    else()
      add_test(NAME ${target} COMMAND ${target})
    endif()
    set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS};windows" TIMEOUT 600)
    return()
  endif()
  gtest_discover_tests(${target}
    TEST_LIST ${target}_TESTS
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${script}
    "set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n")
  foreach(pattern IN LISTS ARG_SLOW)
    file(APPEND ${script}
      "foreach(test IN LISTS ${target}_TESTS)\n"
      "  if(test MATCHES \"${pattern}\")\n"
      "    set_tests_properties(\${test} PROPERTIES LABELS \"${ARG_LABELS};slow\")\n"
      "  endif()\n"
      "endforeach()\n")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
