# TARNBY_SANITIZE selects a sanitizer build for the whole tree:
#   address   AddressSanitizer + UndefinedBehaviorSanitizer
#   thread    ThreadSanitizer
set(TARNBY_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
set_property(CACHE TARNBY_SANITIZE PROPERTY STRINGS "" address thread)

if(TARNBY_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TARNBY_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARNBY_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TARNBY_SANITIZE must be empty, address or thread")
endif()
