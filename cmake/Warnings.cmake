# Project-wide compiler settings: warnings, floating-point strictness, sanitizers.
add_library(shmup_options INTERFACE)
target_compile_options(shmup_options INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)
# GCC 12's optimiser reports false -Wrestrict/-Warray-bounds/-Wstringop-overflow hits inside libstdc++'s own
# string and tree code at -O2 and above; they are not about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(shmup_options INTERFACE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow)
endif()
if(SHMUP_WERROR)
  target_compile_options(shmup_options INTERFACE -Werror)
endif()
# Type errors from the JSON library carry their JSON pointer.
target_compile_definitions(shmup_options INTERFACE JSON_DIAGNOSTICS=1)
# SHMUP_ASSERT checks (SHMUP_CHECK runs in every build).
if(SHMUP_ASSERTIONS)
  target_compile_definitions(shmup_options INTERFACE SHMUP_ASSERTIONS=1)
endif()
# "undefined" leaves out float-to-integer overflow; a report stops the test instead of scrolling past.
if(SHMUP_SANITIZE)
  target_compile_options(shmup_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                                 -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(shmup_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                              -fno-sanitize-recover=all)
endif()
# Data races in the capture writer's and the audio code's worker threads; not combinable with ASan.
if(SHMUP_TSAN)
  if(SHMUP_SANITIZE)
    message(FATAL_ERROR "SHMUP_TSAN and SHMUP_SANITIZE exclude each other")
  endif()
  target_compile_options(shmup_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(shmup_options INTERFACE -fsanitize=thread)
endif()
# Fuzzing: every library gets libFuzzer's coverage instrumentation; the harnesses in fuzzing/ link the
# fuzzer itself. Float-to-integer overflow is undefined too, and a finding must stop the run.
if(SHMUP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SHMUP_FUZZ needs clang (use the fuzz preset)")
  endif()
  target_compile_options(shmup_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                                                 -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(shmup_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
