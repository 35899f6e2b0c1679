# Layers that enforce themselves.
#
# Every layer of src/ is a library target that names the layers it may use. A target compiles
# against an include view of its own: a folder in the build tree holding one symbolic link per
# layer it may see ("core" -> src/core, ...), and nothing else. So `#include "engine/x.h"` from a
# layer below the engine is simply not found, and the build fails at the include that runs upward
# or sideways. src/ itself is never an include folder.
#
# Firebird installs its headers straight into /usr/include, which no compiler option can hide.
# Every view except the database layer's therefore holds a fence: headers of the same names that
# stop the compilation with a message, found before the system's own.

set(KARUNEO_VIEWS_DIR ${CMAKE_BINARY_DIR}/include-views)

# karuneo_layer(<name> [USES <layer>...] [SOURCES <file>...] [FIREBIRD])
# Makes the target karuneo_<name> from every .cpp file of src/<name> (files named *_widget.cpp
# excepted: they are Qt code) and any extra SOURCES. The layers named in USES, and every layer
# they may see in turn, are what this one may include and link. FIREBIRD: see Firebird's headers.
function(karuneo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FIREBIRD" "" "USES;SOURCES")
  set(sees ${name})
  foreach(used IN LISTS arg_USES)
    get_property(used_sees GLOBAL PROPERTY KARUNEO_SEES_${used} SET)
    if(NOT used_sees)
      message(FATAL_ERROR "layer ${name} uses ${used}, which is not declared before it")
    endif()
    get_property(used_sees GLOBAL PROPERTY KARUNEO_SEES_${used})
    list(APPEND sees ${used_sees})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY KARUNEO_SEES_${name} ${sees})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_widget\\.cpp$")
  list(APPEND sources ${arg_SOURCES})
  set(target karuneo_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    list(TRANSFORM arg_USES PREPEND karuneo_)
    target_link_libraries(${target} PUBLIC ${arg_USES})
    if(arg_FIREBIRD)
      karuneo_include_view(${target} ${sees} FIREBIRD)
    else()
      karuneo_include_view(${target} ${sees})
    endif()
  else()
    # A layer without sources yet still passes on what it may use.
    add_library(${target} INTERFACE)
    list(TRANSFORM arg_USES PREPEND karuneo_)
    target_link_libraries(${target} INTERFACE ${arg_USES})
  endif()
endfunction()

# karuneo_layers_seen(<out-var> <layer>...): the layers that code of the given layers may include.
function(karuneo_layers_seen out)
  set(result)
  foreach(layer IN LISTS ARGN)
    get_property(sees GLOBAL PROPERTY KARUNEO_SEES_${layer})
    list(APPEND result ${sees})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# karuneo_include_view(<target> <folder>... [FIREBIRD])
# Gives <target> a private include view of the named folders of src/. FIREBIRD lets the target
# see Firebird's headers; without it they are fenced off.
function(karuneo_include_view target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FIREBIRD" "" "")
  set(view ${KARUNEO_VIEWS_DIR}/${target})
  # Made afresh at each configuration, so a layer taken out of the list is gone from the view.
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder IN LISTS arg_UNPARSED_ARGUMENTS)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  if(NOT arg_FIREBIRD)
    foreach(header IN LISTS KARUNEO_FIREBIRD_HEADERS)
      file(WRITE ${view}/${header}
        "#error \"${header} is Firebird's: only src/db includes it; use the db layer's types\"\n")
    endforeach()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${view})
  else()
    target_include_directories(${target} PRIVATE ${view})
  endif()
endfunction()

# The headers of Firebird's include folder, relative to it: what the fence stands in for.
set(KARUNEO_FIREBIRD_HEADERS)
if(FIREBIRD_INCLUDE_DIR)
  file(GLOB KARUNEO_FIREBIRD_HEADERS RELATIVE ${FIREBIRD_INCLUDE_DIR}
    ${FIREBIRD_INCLUDE_DIR}/firebird/*.h ${FIREBIRD_INCLUDE_DIR}/ibase.h
    ${FIREBIRD_INCLUDE_DIR}/iberror.h ${FIREBIRD_INCLUDE_DIR}/ib_util.h)
endif()
