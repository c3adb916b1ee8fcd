# The module as a host that never calls it meets it: loading and unloading it, and the host's own
# work right after loading it, each in a fresh process, beside its host library alone.
tav_add_bench(bench_module
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_module.cpp
  LIBS ${CMAKE_DL_LIBS})
add_dependencies(bench_module tav52817 tavhost)
target_compile_definitions(bench_module PRIVATE TAV_MODULE_FILE="$<TARGET_FILE:tav52817>"
  TAV_HOST_LIBRARY_FILE="$<TARGET_FILE:tavhost>")
