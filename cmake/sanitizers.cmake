# Sanitizer builds: TARVELO_SANITIZE names the sanitizers that every target is compiled and
# linked with, as -fsanitize takes them ("address,undefined", or "thread"); empty builds none.
# The flags only add to what other options give, so a fuzzing build's -fsanitize=fuzzer-no-link
# composes with them in one build.
set(TARVELO_SANITIZE "" CACHE STRING
    "Sanitizers for every target, as -fsanitize takes them: empty, address,undefined or thread")
set_property(CACHE TARVELO_SANITIZE PROPERTY STRINGS "" "address,undefined" "address" "undefined" "thread")

if(TARVELO_SANITIZE)
  string(REPLACE "," ";" sanitizers "${TARVELO_SANITIZE}")
  set(known_sanitizers address undefined thread)
  foreach(sanitizer IN LISTS sanitizers)
    if(NOT sanitizer IN_LIST known_sanitizers)
      message(FATAL_ERROR "TARVELO_SANITIZE: unknown sanitizer \"${sanitizer}\" (known: ${known_sanitizers})")
    endif()
  endforeach()
  # The runtimes of these two each claim the whole address space's layout for their own shadow.
  if("thread" IN_LIST sanitizers AND "address" IN_LIST sanitizers)
    message(FATAL_ERROR "TARVELO_SANITIZE: thread and address cannot be combined in one build")
  endif()

  # Frame pointers keep the reports' stacks whole through the fast unwinder.
  set(sanitizer_flags -fsanitize=${TARVELO_SANITIZE} -fno-omit-frame-pointer)
  # A finding of UBSan ends the process, so that a test run cannot pass over it.
  if("undefined" IN_LIST sanitizers)
    list(APPEND sanitizer_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${sanitizer_flags})
  add_link_options(${sanitizer_flags})
  message(STATUS "Sanitizers: ${TARVELO_SANITIZE}")
endif()
