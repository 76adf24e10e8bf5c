# Libraries that keep the layers' arrows pointing down.
#
# Every target gets its own include root, a folder in the build tree that holds a link
# to each source folder the target may include (`#include "core/profile_store.h"`
# resolves only when the root has `core`). No library exports `src/` itself, so a wrong
# include between layers fails to compile instead of linking quietly.

# gravelon_include_root(TARGET FOLDER...): TARGET sees src/FOLDER for each FOLDER.
function(gravelon_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  # Start from an empty root so a folder taken off the list stops being visible.
  # file(REMOVE) takes the links away, never what they point at.
  file(GLOB stale LIST_DIRECTORIES true ${root}/*)
  if(stale)
    file(REMOVE ${stale})
  endif()
  foreach(folder IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# Folders (relative to src/) whose sources belong to a backend library of their own and
# are left out of the layer around them.
set_property(GLOBAL PROPERTY GRAVELON_BACKEND_SOURCES "")

# gravelon_backend(NAME FILES f.cpp... | DIR folder  SEES folders...  LIBS outside...
#                  USES our libraries...)
# A backend links its outside library privately: only its own sources include it.
function(gravelon_backend name)
  cmake_parse_arguments(arg "" "DIR" "FILES;SEES;LIBS;USES" ${ARGN})
  set(sources "")
  foreach(f IN LISTS arg_FILES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/${f})
  endforeach()
  if(arg_DIR)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${arg_DIR}/*.cpp)
    list(APPEND sources ${dir_sources})
  endif()
  add_library(${name} STATIC ${sources})
  gravelon_include_root(${name} ${arg_SEES})
  target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_LIBS} spdlog::spdlog fmt::fmt
                        glm::glm)
  set_property(GLOBAL APPEND PROPERTY GRAVELON_BACKEND_SOURCES ${sources})
endfunction()

# gravelon_library(NAME FOLDER SEES folders... LIBS public... PRIVATE_LIBS private...)
# Every .cpp under src/FOLDER except those of backends; header-only folders make an
# interface library.
function(gravelon_library name folder)
  cmake_parse_arguments(arg "" "" "SEES;LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  get_property(backend_sources GLOBAL PROPERTY GRAVELON_BACKEND_SOURCES)
  if(backend_sources)
    list(REMOVE_ITEM sources ${backend_sources})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    gravelon_include_root(${name} ${arg_SEES})
    target_link_libraries(${name} PUBLIC ${arg_LIBS} PRIVATE ${arg_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_LIBS} ${arg_PRIVATE_LIBS})
  endif()
endfunction()
