include_guard(GLOBAL)

# tarnby_discover_tests(TARGET LABELS label... [TIMEOUT seconds])
#
# Registers every GoogleTest case of TARGET with CTest, each as a process of
# its own so that ctest -j runs them side by side. gtest_discover_tests cannot
# pass a list of labels through its PROPERTIES, so the labels are set from a
# file that CTest reads after the discovery.
#
# In a Windows build the whole program is one test, labelled "windows" too,
# run under Wine (the target's emulator): starting Wine costs up to seconds,
# once per program rather than once per case. GoogleTest's own output names
# each case that failed.
function(tarnby_discover_tests target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target})
    # The first program to run may have to make the Wine prefix (about 20 s).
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
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
