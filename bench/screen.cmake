# The combination screen's benchmarks: start-up by number of candidates, an Enter action and a
# removal with the reference price function on SQLite.
tav_add_bench(bench_screen
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_screen.cpp
  LIBS tav_client tav_server tavhost Qt6::Widgets)
