# The layers of the program are held by the build, not by good will. Every folder is one library, and its
# headers can be included ("folder/name.h") only by that library and by the targets that link it: each library
# gets an include root of its own that holds links to its folder's headers and nothing else. An include that
# runs against the declared links finds no file and fails the build; target_link_libraries is the layer graph.

# qv_layer(<target> <folder>): <target> is the library of <folder> (relative to the source tree). A folder's
# subfolders are layers of their own, so only the folder's own headers are linked.
function(qv_layer target folder)
    set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC COPY_ON_ERROR)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Tests, benchmarks and test hosts reach their own helpers as "tests/...", besides the layers they link.
function(qv_test_includes target)
    set(root ${CMAKE_BINARY_DIR}/include_roots/tests)
    if(NOT EXISTS ${root}/tests)
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${root}/tests SYMBOLIC COPY_ON_ERROR)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
