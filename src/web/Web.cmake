# The browser build (emcmake cmake): the same game sources with the browser backend in place
# of render/ (SDL, cairo, librsvg). Makes cattery.js and cattery.wasm; scripts/web-build
# puts them beside the page, the assets' data and the fonts in build/web/.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/web)
set(FMT_INCLUDE /usr/include)  # the Debian 13 root's libfmt-dev and nlohmann-json3-dev

add_library(cattery_flags INTERFACE)
target_compile_options(cattery_flags INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  -fwasm-exceptions -include ${WEB_DIR}/LibcxxCompat.h)
target_compile_definitions(cattery_flags INTERFACE CATTERY_VERSION="${PROJECT_VERSION}" FMT_HEADER_ONLY)
# Only fmt's and nlohmann's headers from the host root, never its C library.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/third)
foreach(dir fmt nlohmann)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/third/${dir})
    file(CREATE_LINK ${FMT_INCLUDE}/${dir} ${CMAKE_BINARY_DIR}/third/${dir} SYMBOLIC)
  endif()
endforeach()
target_include_directories(cattery_flags SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/third)
target_include_directories(cattery_flags INTERFACE ${CMAKE_SOURCE_DIR}/src)

file(GLOB_RECURSE WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/web/*.cpp src/services/*.cpp src/synth/*.cpp)
list(FILTER WEB_PLATFORM_SOURCES EXCLUDE REGEX "/platform/Png.cpp")
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  src/common/*.cpp src/board/*.cpp src/editor/*.cpp src/progress/*.cpp
  src/screens/*.cpp src/ads/*.cpp src/debug/*.cpp src/content/*.cpp src/levelgen/*.cpp)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)

# Built for size, across the whole program (-flto): the wasm is most of a first visit's bytes,
# and the engine's share of a frame is a small part of it (the page's drawing is the rest),
# within the noise of a 4x slowed CPU.
string(REPLACE "-O3" "-Oz" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
target_compile_options(cattery_flags INTERFACE -flto)
add_executable(cattery ${WEB_PLATFORM_SOURCES} ${WEB_GAME_SOURCES} ${WEB_APP_SOURCES} src/app/game/CatteryGameBoot.cpp)
target_link_libraries(cattery PRIVATE cattery_flags)
target_include_directories(cattery PRIVATE ${CMAKE_BINARY_DIR}/generated)  # LicenceTexts.h
# No folder of this build in what it makes: the same commit builds the same site anywhere.
target_compile_options(cattery PRIVATE -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
target_compile_definitions(cattery PRIVATE CATTERY_FOR_PLAYERS)  # src/app/ForPlayers.h
set_target_properties(cattery PROPERTIES SUFFIX ".js")
target_link_options(cattery PRIVATE
  -flto
  -fwasm-exceptions
  --js-library ${WEB_DIR}/WebPage.js
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sSTACK_SIZE=1MB
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=CatteryModule
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,HEAPF64,HEAP16,ccall,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sFORCE_FILESYSTEM=1
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets
  --exclude-file "*README.md")
set_property(TARGET cattery APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/WebPage.js)
# The assets are packed at link time: a changed or added level or picture links again.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET cattery APPEND PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES})
