include_guard(GLOBAL)

# tarnby_discover_tests(TARGET LABELS label... [TIMEOUT seconds])
#
# Registers every GoogleTest case of TARGET with CTest, each as a process of
# its own so that ctest -j runs them side by side. gtest_discover_tests cannot
# pass a list of labels through its PROPERTIES, so the labels are set from a
# file that CTest reads after the discovery.
#
# In a Windows build every case also gets the label "windows" and runs under
# Wine (the target's emulator); the first run there may make the Wine prefix,
# so the listing of the cases may take a while.
function(tarnby_discover_tests target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  set(discovery_timeout 5)
  if(WIN32)
    list(APPEND ARG_LABELS windows)
    set(discovery_timeout 180)
  endif()
  gtest_discover_tests(${target}
    TEST_LIST ${target}_TESTS
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT ${discovery_timeout}
    DISCOVERY_MODE PRE_TEST)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${script}
    "set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
