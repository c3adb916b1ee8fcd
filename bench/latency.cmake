# Latency on the real window: bench_latency drives latency_host (the module's screen, or a plain Qt
# dialog as its counterpart) in an X server with XTest events and times each action until its
# pixels show. Needs Xlib and XTest (libxtst-dev).
find_library(TAV_XTST_LIBRARY Xtst)
if(X11_FOUND AND TAV_XTST_LIBRARY)
  add_executable(latency_host ${CMAKE_CURRENT_LIST_DIR}/latency_host.cpp)
  set_target_properties(latency_host PROPERTIES AUTOMOC OFF)
  # The module is loaded at run time, as hosts load it, its load housekeeping included (package/).
  target_link_libraries(latency_host PRIVATE tav52817_headers tavhost Qt6::Widgets ${CMAKE_DL_LIBS})
  target_compile_definitions(latency_host PRIVATE TAV_MODULE_FILE="$<TARGET_FILE:tav52817>")
  add_dependencies(latency_host tav52817)
  tav_include_root(latency_host bench)
  add_executable(bench_latency ${CMAKE_CURRENT_LIST_DIR}/bench_latency.cpp)
  target_link_libraries(bench_latency PRIVATE tav_data tav_records X11::X11 ${TAV_XTST_LIBRARY})
  tav_include_root(bench_latency bench)
  add_dependencies(bench_latency latency_host)
else()
  message(STATUS "bench_latency is not built: it needs Xlib and XTest (libxtst-dev)")
endif()
