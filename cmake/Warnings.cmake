# Warnings for our own targets. CI turns them into errors with TARNBY_WERROR.
option(TARNBY_WERROR "Treat warnings as errors" OFF)

function(tarnby_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual)
  if(TARNBY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
