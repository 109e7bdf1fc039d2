# The web build's libraries: built from Debian's source packages by scripts/web.sh into SHMUP_WEB_DEPS
# (a prefix with lib/ and include/), offered under the names the native build's find modules give, so the
# rest of the build is the same for both.
set(SHMUP_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web build's libraries")
if(NOT EXISTS "${SHMUP_WEB_DEPS}/lib/libpng16.a" AND NOT EXISTS "${SHMUP_WEB_DEPS}/lib/libpng.a")
  message(FATAL_ERROR "${SHMUP_WEB_DEPS}: the web libraries are missing; scripts/web.sh build makes them")
endif()

function(shmup_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${SHMUP_WEB_DEPS}/lib/${lib}")
  endforeach()
  # -isystem: the libraries' own headers are not ours to keep warning-free.
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SHMUP_WEB_DEPS}/include"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${SHMUP_WEB_DEPS}/include"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

if(EXISTS "${SHMUP_WEB_DEPS}/lib/libpng16.a")
  shmup_web_library(PNG::PNG libpng16.a libz.a)
else()
  shmup_web_library(PNG::PNG libpng.a libz.a)
endif()
shmup_web_library(ZLIB::ZLIB libz.a)
shmup_web_library(box2d::box2d libbox2d.a)
shmup_web_library(PkgConfig::PUGIXML libpugixml.a)
shmup_web_library(PkgConfig::VORBISFILE libvorbisfile.a libvorbis.a libogg.a)
# nlohmann/json is header-only: the prefix holds a link to its folder alone.
shmup_web_library(nlohmann_json::nlohmann_json)
# No SDL and no threads on the page: the web glue in src/web/ stands in for the window and the sound device.
add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The JSON library throws; without these flags a throw aborts the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Clang (emcc) flags typeid(*pointer) of polymorphic types, which the engine uses on purpose.
target_compile_options(shmup_options INTERFACE -Wno-potentially-evaluated-expression)
