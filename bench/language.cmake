# The operator's language: prices and messages through the user's catalogue.
tav_add_bench(bench_language
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_language.cpp
  LIBS tav_rtl)
