# Makes the setup program and the portable zip from one tarnby.exe:
#   cmake -DEXE=... -DSETUP=... -DZIP=... -DNSI=... -DICON=... -DMAKENSIS=...
#         -DZIP_PROGRAM=... -DSHORT_VERSION=2.0 -DVERSION=2.0.0.1
#         -DPUBLISHER=... -DURL=... -P MakeWindowsPackages.cmake
# The setup is built for the program's own architecture, read from its PE
# header: a 32-bit setup installing into Program Files (x86) on 64-bit
# Windows for the 32-bit program, a 64-bit one for a 64-bit build.
foreach(var EXE SETUP ZIP NSI ICON MAKENSIS ZIP_PROGRAM SHORT_VERSION VERSION PUBLISHER URL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeWindowsPackages.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "No Windows program at ${EXE}: build it first (make windows)")
endif()
# The user guide the build made beside the program, which Online Help opens.
get_filename_component(exe_folder "${EXE}" DIRECTORY)
set(GUIDE "${exe_folder}/user-guide.html")
if(NOT EXISTS "${GUIDE}")
  message(FATAL_ERROR "No user guide at ${GUIDE}: build the program first (make windows)")
endif()

# The PE header's offset sits at 0x3c; the machine type follows its
# four-byte signature. Both little-endian.
file(READ "${EXE}" dos_header OFFSET 60 LIMIT 4 HEX)
string(SUBSTRING "${dos_header}" 0 2 b0)
string(SUBSTRING "${dos_header}" 2 2 b1)
string(SUBSTRING "${dos_header}" 4 2 b2)
string(SUBSTRING "${dos_header}" 6 2 b3)
math(EXPR pe_offset "0x${b3}${b2}${b1}${b0} + 4")
file(READ "${EXE}" machine OFFSET ${pe_offset} LIMIT 2 HEX)
if(machine STREQUAL "4c01")
  set(arch_define)
  set(strip i686-w64-mingw32-strip)
elseif(machine STREQUAL "6486")
  set(arch_define -DAMD64)
  set(strip x86_64-w64-mingw32-strip)
else()
  message(FATAL_ERROR "${EXE} is not a 32-bit or 64-bit x86 Windows program (machine ${machine})")
endif()

# Users get the program without its debugging sections, half its size.
# strip stamps the file with the current time unless SOURCE_DATE_EPOCH says
# otherwise: it keeps the link time (the header's TimeDateStamp, after the
# machine type and the section count), so the same program strips to the
# same bytes.
math(EXPR stamp_offset "${pe_offset} + 4")
file(READ "${EXE}" stamp OFFSET ${stamp_offset} LIMIT 4 HEX)
string(SUBSTRING "${stamp}" 0 2 s0)
string(SUBSTRING "${stamp}" 2 2 s1)
string(SUBSTRING "${stamp}" 4 2 s2)
string(SUBSTRING "${stamp}" 6 2 s3)
math(EXPR link_time "0x${s3}${s2}${s1}${s0}")
get_filename_component(folder "${SETUP}" DIRECTORY)
set(staged "${folder}/windows-stage/tarnby.exe")
file(MAKE_DIRECTORY "${folder}/windows-stage")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${link_time}
                        ${strip} -o ${staged} ${EXE}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${strip} failed: ${status}")
endif()
set(EXE "${staged}")

execute_process(
  COMMAND ${MAKENSIS} -V2 -WX ${arch_define}
          -DTARNBY_EXE=${EXE} -DTARNBY_GUIDE=${GUIDE} -DOUTFILE=${SETUP} -DICON=${ICON}
          -DSHORT_VERSION=${SHORT_VERSION} -DVERSION=${VERSION}
          -DPUBLISHER=${PUBLISHER} -DURL=${URL}
          ${NSI}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "makensis failed: ${status}")
endif()

# The program and its guide, without the zip's extra time stamps (-X).
file(REMOVE "${ZIP}")
execute_process(COMMAND ${ZIP_PROGRAM} -X -j -9 -q ${ZIP} ${EXE} ${GUIDE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zip failed: ${status}")
endif()
