# The browser build (emscripten): the desktop's libraries as emscripten's own
# ports and flags, under the target names the rest of the build links.

# Header-only Debian packages, seen through a folder of their own so that the
# host's C library headers stay out of the browser build.
set(OVERTAKE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${OVERTAKE_WEB_INCLUDE})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${OVERTAKE_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(overtake_web_headers INTERFACE)
target_include_directories(overtake_web_headers SYSTEM INTERFACE ${OVERTAKE_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS overtake_web_headers)
add_library(glm::glm ALIAS overtake_web_headers)
set(STB_INCLUDE_DIR ${OVERTAKE_WEB_INCLUDE}/stb)

# C++ exceptions as wasm exceptions, at compile and link.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Its libc++ has coroutines only as the experimental header, which clang 14 warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# GLFW over the page's canvas with a WebGL 2 context; OpenAL over Web Audio.
add_library(glfw INTERFACE)
target_link_options(glfw INTERFACE -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(overtake_web_gles INTERFACE)
add_library(PkgConfig::GLES ALIAS overtake_web_gles)
add_library(overtake_web_openal INTERFACE)
target_link_options(overtake_web_openal INTERFACE -lopenal)
add_library(OpenAL::OpenAL ALIAS overtake_web_openal)

# The program's link: a .js beside the .wasm and the packed files; the page is web/'s own.
function(overtake_web_program target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js")
  set(font /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sTOTAL_STACK=1048576
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_overtake_probe,_overtake_set_pref
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/resources@/assets/resources"
    "SHELL:--preload-file ${font}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${font}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
  # Relinked when a packed file changes.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/resources/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed})
  # The page, its manifest, service worker and icons beside the program.
  file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${site}
    DEPENDS ${page}
    COMMENT "The page beside the program")
endfunction()
