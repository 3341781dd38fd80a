# System DLLs that Windows does not always take from the system folder
# (WinHTTP, and Winsock on XP), as the Windows build links them. Included by Windows.cmake.
#
# A DLL a program imports at start-up is looked for in the program's folder
# first, unless Windows keeps it among its known DLLs (see
# tests/windows-program/system-dlls.txt); a portable tarnby.exe run from a
# Downloads folder that also holds a winhttp.dll would load that one. Such
# DLLs are delay-loaded instead: the import table names them only for the
# delay-load helper, which loads each on the first call of one of its
# functions, through LoadFromSystemFolder.cpp, by its full path in the
# system folder. Code calls the functions by name as before.
#
# mingw-w64 has what this needs: dlltool makes a delay-import library from a
# .def file (--output-delaylib), and libmingwex holds the helper
# (__delayLoadHelper2) with its notification hook. GNU ld of binutils 2.40
# leaves the image's delay-import directory empty; the helper does not read
# it, and tests/windows-program/list_imports.py finds the imports by their
# descriptors' symbols instead.

# Every program and DLL of the build links the hook, as an object, so that it
# comes before libmingwex's empty one.
add_library(tarnby_system_dll_loading OBJECT ${CMAKE_CURRENT_LIST_DIR}/LoadFromSystemFolder.cpp)
tarnby_warnings(tarnby_system_dll_loading)
link_libraries(tarnby_system_dll_loading)

set(tarnby_delay_lib_folder ${CMAKE_BINARY_DIR}/delay-import-libraries)
file(MAKE_DIRECTORY ${tarnby_delay_lib_folder})

# tarnby_delay_import_library(TARGET DEF): makes the delay-import library of
# the DLL that DEF describes (32-bit stdcall names, "Name@bytes"; the DLL is
# named after the file, winhttp.def for winhttp.dll) and the imported target
# TARGET that links it. Made when CMake configures, again
# whenever DEF changes.
function(tarnby_delay_import_library target def)
  get_filename_component(name ${def} NAME_WE)
  file(READ ${def} text)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # 64-bit Windows has one calling convention and undecorated names.
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
    set(kill_at)
  else()
    # The symbols keep the decoration the compiler gives the calls; the names
    # looked up in the DLL lose it.
    set(kill_at --kill-at)
  endif()
  set(library ${tarnby_delay_lib_folder}/lib${target}-delayed.a)
  file(WRITE ${tarnby_delay_lib_folder}/${target}.def "${text}")
  # Names relative to the folder: dlltool names the symbols after the
  # library's path.
  execute_process(
    COMMAND ${TARNBY_MINGW_PREFIX}-dlltool ${kill_at} --input-def ${target}.def
            --dllname ${name}.dll --output-delaylib lib${target}-delayed.a
    WORKING_DIRECTORY ${tarnby_delay_lib_folder}
    RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "Could not make the delay-import library of ${name}.dll from ${def}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  # The same functions as a table of names, for the program's start-up
  # check that the system folder's DLL has them all (names as the DLL
  # exports them, undecorated).
  string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_]*" names "${text}")
  set(table "// Made by SystemDlls.cmake from ${name}.def.\n#pragma once\n\n")
  string(APPEND table "inline constexpr const char* k_${target}_functions[] = {\n")
  foreach(function IN LISTS names)
    string(STRIP "${function}" function)
    if(NOT function MATCHES "^(LIBRARY|EXPORTS)$")
      string(APPEND table "    \"${function}\",\n")
    endif()
  endforeach()
  string(APPEND table "};\n")
  file(CONFIGURE OUTPUT ${tarnby_delay_lib_folder}/${target}_functions.h CONTENT "${table}" @ONLY)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES ${library})
endfunction()

# Named as the system's import libraries, so that every `winhttp` or
# `ws2_32` in a target_link_libraries of the tree, a test's too, links the
# delay-loaded one.
tarnby_delay_import_library(winhttp ${CMAKE_CURRENT_LIST_DIR}/winhttp.def)
tarnby_delay_import_library(ws2_32 ${CMAKE_CURRENT_LIST_DIR}/ws2_32.def)
