# The behaviour suite both window backends share (tests/dialog): each GUI
# test program adds it with tarnby_add_dialog_suite(TARGET) and links the
# driver of its own backend, which defines Driver(). The lookup cases run
# the real worker against loopback whois servers (tests/support) routed by
# the engine tests' helpers (tests/whois).
set(TARNBY_DIALOG_SUITE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(tarnby_add_dialog_suite target)
  target_sources(${target} PRIVATE
    ${TARNBY_DIALOG_SUITE_DIR}/CleanQueryTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/CleanQueryBehaviourTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/FrameworkBehaviourTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/IdnQueryBehaviourTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/LookupBehaviourTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/LookupEndBehaviourTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/LookupKeyboardBehaviourTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/MainWindowBehaviourTest.cpp
    ${TARNBY_DIALOG_SUITE_DIR}/OutputDeliveryBehaviourTest.cpp)
  target_include_directories(${target} PRIVATE ${TARNBY_DIALOG_SUITE_DIR}
    ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/tests/whois)
  target_link_libraries(${target} PRIVATE tarnby_fake_whois)
  # The public-suffix list the query tests read, so their domains do not move
  # with the system's list.
  target_compile_definitions(${target} PRIVATE
    TARNBY_PINNED_PUBLIC_SUFFIX_LIST="${PROJECT_SOURCE_DIR}/tests/platform/data/public_suffix_list_pinned.dat")
endfunction()
