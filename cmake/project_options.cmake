# Flags every target of the project shares. The game's arithmetic must come out bit-exact,
# so no contraction into fused multiply-adds and no fast-math.
add_library(gs_options INTERFACE)
target_compile_options(gs_options INTERFACE -Wall -Wextra -ffp-contract=off -fno-fast-math)
target_compile_features(gs_options INTERFACE cxx_std_20)
if(GS_WERROR)
  target_compile_options(gs_options INTERFACE -Werror)
endif()
# GCC 12's optimiser reports -Wrestrict inside libstdc++'s own string insert whenever a text is put
# in front of a std::string ("F" + std::to_string(n)): a false report of that compiler, so the
# check is off there and stays on for the other compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(gs_options INTERFACE -Wno-restrict)
endif()
# Relative relocations (the addresses in the program's own pointer tables: built-in rows, entry
# tables, vtables) packed into a bitmap the loader walks in one pass, instead of one 24-byte record
# each that it reads and applies at every start.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" GS_LINKER_PACKS_RELATIVE_RELOCS)
if(GS_LINKER_PACKS_RELATIVE_RELOCS)
  target_link_options(gs_options INTERFACE -Wl,-z,pack-relative-relocs)
endif()
if(GS_SANITIZE)
  # Debug information is line tables only (-g1), all a sanitizer report's stack needs: the full
  # information made the build folder about 20 GB and every link slower.
  target_compile_options(gs_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1)
  target_link_options(gs_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(gs_options INTERFACE GS_SANITIZE=1)
endif()
if(GS_TSAN)
  if(GS_SANITIZE)
    message(FATAL_ERROR "GS_TSAN cannot be combined with GS_SANITIZE (AddressSanitizer)")
  endif()
  target_compile_options(gs_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -g)
  # GS_SANITIZE stays undefined: it stands for AddressSanitizer's interfaces (pool poisoning).
  target_link_options(gs_options INTERFACE -fsanitize=thread)
endif()

if(GS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GS_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # Coverage for the fuzzer in every library; the fuzz programs link libFuzzer's own main. This is
  # a sanitizer build too: assertions abort and the pools poison their free blocks. Debug information
  # is line tables only, all a crash report's stack needs; full debug information made every compile
  # and link slower.
  # The compiler reads the coverage ignore list without naming it among an object's inputs, and the
  # compiler cache does not hash it: a copy named by its content's hash makes an edited list change
  # every compile command, so each object is built again (and not taken from the cache).
  set(coverage_ignore ${PROJECT_SOURCE_DIR}/fuzz/coverage_ignore.txt)
  file(MD5 ${coverage_ignore} coverage_ignore_hash)
  set(coverage_ignore_copy ${CMAKE_BINARY_DIR}/coverage_ignore_${coverage_ignore_hash}.txt)
  configure_file(${coverage_ignore} ${coverage_ignore_copy} COPYONLY)
  target_compile_options(gs_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    -gline-tables-only -fsanitize-coverage-ignorelist=${coverage_ignore_copy})
  target_link_options(gs_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(gs_options INTERFACE GS_SANITIZE=1 GS_FUZZ_BUILD=1)
endif()

# In the sanitizer build the engine's, the game's and the tools' own code is optimised a little: the
# game's walks and the interpreter's tests are bound by it, and at -O0 under the sanitizers they ran
# several times slower. The sanitizers and assertions stay on. The test sources stay at -O0, where a
# test file (templates of the test framework, mostly) compiles in well under half the time.
set(GS_CODE_OPTIMISATION)
if(GS_SANITIZE)
  set(GS_CODE_OPTIMISATION -O1)
endif()

# One static library per source folder; sources are picked up by glob so that adding
# a file does not mean editing a list.
function(gs_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC gs_options ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${GS_CODE_OPTIMISATION})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE gs_options ${ARG_DEPS})
  endif()
endfunction()
