# The browser build (Emscripten): the same engine and game, with the web back end
# (src/platform/web/) in place of the desktop's SDL window. Included by CMakeLists.txt.

set(WP_TESTS OFF)
set(WP_BENCH OFF)
set(WP_BACKEND web)
set(WP_BACKEND_LIBS "")
set(WP_PLATFORM_LIBS "")
# Where the page's file system holds the packaged assets/ and levels/.
set(WP_DATA_ROOT /wickputt)
set(WP_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder that receives the playable page")

# The header-only libraries come from the build machine; a folder that holds links to just
# them keeps the machine's own C headers out of the compiler's search.
find_path(WP_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT WP_JSON_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
set(WP_WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${WP_WEB_HEADERS})
file(CREATE_LINK ${WP_JSON_INCLUDE_DIR}/nlohmann ${WP_WEB_HEADERS}/nlohmann SYMBOLIC)
file(CREATE_LINK ${STB_INCLUDE_DIR}/stb ${WP_WEB_HEADERS}/stb SYMBOLIC)
include_directories(SYSTEM ${WP_WEB_HEADERS})

# Emscripten's JavaScript optimizer needs acorn; Debian installs it where only Debian's own
# node looks, so a node from elsewhere is shown the way when linking.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# The game reports failures by exception; Emscripten leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Links the page: wickputt.js, .wasm and .data (assets/ and levels/) beside our index.html.
function(wp_web_site target)
  set(web ${WP_ROOT}/src/platform/web)
  set(exports _main _malloc _free _wp_web_pointer _wp_web_key _wp_web_step _wp_web_animation_frame _wp_web_frame
              _wp_web_dump _wp_web_recording _wp_web_replay)
  string(REPLACE ";" "," exports "${exports}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sEXPORTED_FUNCTIONS=${exports}
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS
    "SHELL:--js-library ${web}/wickputt_lib.js"
    "SHELL:--preload-file ${WP_ROOT}/assets@${WP_DATA_ROOT}/assets"
    "SHELL:--preload-file ${WP_ROOT}/levels@${WP_DATA_ROOT}/levels"
    "SHELL:--exclude-file *.md")
  file(GLOB_RECURSE data CONFIGURE_DEPENDS ${WP_ROOT}/assets/* ${WP_ROOT}/levels/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/wickputt_lib.js ${data})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WP_WEB_SITE})
  add_custom_command(OUTPUT ${WP_WEB_SITE}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${WP_WEB_SITE}/index.html
    DEPENDS ${web}/index.html)
  add_custom_target(${target}_page ALL DEPENDS ${WP_WEB_SITE}/index.html)
endfunction()
