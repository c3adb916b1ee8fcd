# The key pipeline's benchmarks: an on-screen character key and a physical key press, offscreen,
# beside a plain Qt line edit taking the same key press.
tav_add_bench(bench_keys
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_keys.cpp
  LIBS tav_client tav_server tavhost tav_ui Qt6::Widgets)
