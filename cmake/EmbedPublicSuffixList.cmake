# Writes the registries' rules of the public-suffix list as a C++ source, for
# the Windows program (src/platform/core/win32/PublicSuffix.cpp), which carries
# the list instead of a libpsl DLL. Run as a script:
#   cmake -DLIST=public_suffix_list.dat -DOUT=PublicSuffixList.cpp -P EmbedPublicSuffixList.cmake
# Rules stay as the list writes them (UTF-8 names included); the program reads
# them with the same code that reads a list file.
file(STRINGS "${LIST}" lines ENCODING UTF-8)
set(in_icann FALSE)
set(body "")
set(count 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "===BEGIN ICANN DOMAINS===")
    set(in_icann TRUE)
  elseif(line MATCHES "===END ICANN DOMAINS===")
    set(in_icann FALSE)
  elseif(in_icann AND NOT line STREQUAL "" AND NOT line MATCHES "^//" AND NOT line MATCHES "[\"\\\\]")
    string(REGEX REPLACE "[ \t].*" "" line "${line}")
    string(APPEND body "    \"${line}\",\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${LIST} holds no registry rules between its ICANN markers")
endif()
file(WRITE "${OUT}.tmp"
  "// Made by cmake/EmbedPublicSuffixList.cmake from ${LIST}; do not edit.\n"
  "#include <cstddef>\n\n"
  "extern const char* const kPublicSuffixRules[];\n"
  "extern const std::size_t kPublicSuffixRuleCount;\n\n"
  "const char* const kPublicSuffixRules[] = {\n${body}};\n"
  "const std::size_t kPublicSuffixRuleCount = ${count};\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
