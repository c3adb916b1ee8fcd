# The reference search dialog opened over a candidate list and painted: without prices, with the
# current price of the rows on screen, and beside it pricing every candidate first.
tav_add_bench(bench_search
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp
  LIBS tavhost Qt6::Widgets)
