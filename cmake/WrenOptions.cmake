# Shared compile settings for every target of the project, and how a program is built.

if(WREN_SANITIZE)
  set(WREN_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${WREN_SANITIZE_FLAGS} -g -O1)
  add_link_options(${WREN_SANITIZE_FLAGS})
  # Code that must know whether LeakSanitizer checks the program at its exit.
  add_compile_definitions(WREN_LEAK_CHECKED=1)
endif()

if(WREN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -g -O1)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(WREN_LEAK_CHECKED=1)
endif()

# Warnings for one target; call for every library, program and test.
function(wren_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wpedantic)
  if(WREN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One of the two programs: NAME built from MAIN and the program's LIBRARY, put at the top of the
# build folder (where the tests and scripts run it) and installed with the other programs.
function(wren_add_program name main library)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${library})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  wren_set_options(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Gives a target an include root that holds one folder of the tree and nothing else, seen as
# PREFIX: its users write #include "PREFIX/x.h", and no other folder is reachable through it.
# The root is a directory in the build tree with one link, PREFIX -> FOLDER. A header-only
# (INTERFACE) library gives the root to its users only.
function(wren_include_root target prefix folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${prefix} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
