# The tool's whole pipeline over fuzzed drawings: extract, apply unchanged, apply edited and extract again. Built
# by clang like the reader's fuzzer, from the sources of every library the batch program links.
set(pipeline_fuzzer_sources ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_fuzzer.cpp)
foreach(library IN ITEMS qv_base qv_text qv_grid qv_candidates qv_host qv_table qv_writeback qv_app
                        standin_drawing standin_dxf standin_automation standin_batch)
    get_target_property(library_sources ${library} SOURCES)
    get_target_property(library_dir ${library} SOURCE_DIR)
    foreach(source IN LISTS library_sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${library_dir})
        list(APPEND pipeline_fuzzer_sources ${source})
    endforeach()
endforeach()
file(GLOB_RECURSE pipeline_fuzzer_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*.h)

# The batch program reads and writes workbooks and sums drawings, so the fuzzer needs those libraries too.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PIPELINE_FUZZER_LIBS REQUIRED xlsxwriter liborcus-0.17 minizip libcrypto)
set(pipeline_fuzzer_flags ${PIPELINE_FUZZER_LIBS_CFLAGS} ${PIPELINE_FUZZER_LIBS_LDFLAGS})

set(pipeline_fuzzer ${CMAKE_CURRENT_BINARY_DIR}/pipeline_fuzz)
qv_clang_fuzzer(pipeline_fuzzer ${pipeline_fuzzer} "${pipeline_fuzzer_headers}" "${pipeline_fuzzer_flags}"
                ${pipeline_fuzzer_sources})

# Small tables beside the sample: UTF-8 with a text that begins with U+FEFF, a text with handle 0, Shift-JIS R12
# without handles, and a table whose cell hides a text behind the one it shows.
set(pipeline_seeds
    ${PROJECT_SOURCE_DIR}/samples/parts_list.dxf
    ${CMAKE_CURRENT_SOURCE_DIR}/seeds/r12_shift_jis.dxf
    ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_seeds/table_utf8.dxf
    ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_seeds/table_handle_zero.dxf
    ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_seeds/table_r12_shift_jis.dxf
    ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_seeds/cell_hiding_a_text.dxf)
list(JOIN pipeline_seeds "," pipeline_seed_list)
add_test(NAME standin_pipeline_fuzz
    COMMAND ${pipeline_fuzzer} -runs=30000 -seed=1 -max_len=8192 -rss_limit_mb=1024 -timeout=10
            -seed_inputs=${pipeline_seed_list})
