# The Windows resource script, Tarnby.rc, generated at build time from the
# template data by a program of the build machine (res/host-tools), then
# compiled by the resource compiler. Sets TARNBY_RESOURCE_SCRIPT.
enable_language(RC)

set(TARNBY_COMPANY_NAME "Tarnby" CACHE STRING "Maker's name in the version block")
set(TARNBY_COPYRIGHT "Copyright (C) 2026 Tarnby" CACHE STRING "Copyright line in the version block")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TARNBY_MANIFEST_ARCH amd64)
else()
  set(TARNBY_MANIFEST_ARCH x86)
endif()
configure_file(Tarnby.manifest.in ${CMAKE_CURRENT_BINARY_DIR}/Tarnby.manifest @ONLY)

set(host_tools_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/host-tools/GenerateResourceScript.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TarnbyDialogTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TarnbyDialogTemplate.h
  ${CMAKE_CURRENT_SOURCE_DIR}/TarnbyStringTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/resource.h
  ${PROJECT_SOURCE_DIR}/src/platform/dialog/DialogTemplate.h
  ${PROJECT_SOURCE_DIR}/src/platform/win32/StyleTable.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/win32/StyleTable.h)

if(CMAKE_CROSSCOMPILING)
  # The generator runs here, so it is built with the build machine's own
  # compiler, in a project of its own.
  include(ExternalProject)
  set(host_tools_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(generator ${host_tools_dir}/generate-resource-script${CMAKE_HOST_EXECUTABLE_SUFFIX})
  ExternalProject_Add(tarnby_host_tools
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/host-tools
    BINARY_DIR ${host_tools_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${generator})
  set(generator_target tarnby_host_tools)
  # The resource test reads the template table through the same program.
  set(TARNBY_RESOURCE_TABLE_PROGRAM ${generator} CACHE INTERNAL "")
else()
  add_executable(generate-resource-script ${host_tools_sources})
  target_include_directories(generate-resource-script PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  set(generator $<TARGET_FILE:generate-resource-script>)
  set(generator_target generate-resource-script)
endif()

set(TARNBY_RESOURCE_SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/Tarnby.rc)
add_custom_command(
  OUTPUT ${TARNBY_RESOURCE_SCRIPT}
  COMMAND ${generator} ${TARNBY_RESOURCE_SCRIPT}
          ${CMAKE_CURRENT_SOURCE_DIR}/Tarnby.ico
          ${CMAKE_CURRENT_SOURCE_DIR}/tarnby-logo.bmp
          ${CMAKE_CURRENT_BINARY_DIR}/Tarnby.manifest
          ${PROJECT_VERSION} ${TARNBY_COMPANY_NAME} ${TARNBY_COPYRIGHT}
  DEPENDS ${generator_target} ${host_tools_sources}
          ${CMAKE_CURRENT_SOURCE_DIR}/Tarnby.ico ${CMAKE_CURRENT_SOURCE_DIR}/tarnby-logo.bmp
          ${CMAKE_CURRENT_BINARY_DIR}/Tarnby.manifest
  COMMENT "Generating the resource script Tarnby.rc from the dialog template"
  VERBATIM)
