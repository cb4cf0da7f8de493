# libFuzzer targets for the code that reads what a user or a file hands the player: WAV headers,
# names and paths, the dialogs' numbers, melodies and command lines (tests/fuzz/).
#   cmake -DTARVELO_FUZZ=ON ...   with clang; scripts/fuzz.sh BUILD_DIR [SECONDS] runs them.
# The whole tree is compiled with the fuzzer's coverage (-fsanitize=fuzzer-no-link), so that
# the libraries the targets link tell the fuzzer which paths an input took; only the targets
# link libFuzzer itself. It goes in one build with ASan and UBSan: the other programs of that
# build take the coverage callbacks from the sanitizer runtime and run as usual.
option(TARVELO_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)

if(TARVELO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARVELO_FUZZ needs clang (libFuzzer is clang's): this build uses "
                        "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER}. Configure with CXX=clang++.")
  endif()
  if(NOT TARVELO_BUILD_TESTS)
    message(FATAL_ERROR "TARVELO_FUZZ needs TARVELO_BUILD_TESTS: the targets share the tests' support code")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # After every other folder, so that the targets find the libraries and the tests' support.
  list(APPEND folders tests/fuzz)
endif()
