# Tills on PostgreSQL: processes calling the reference price function as the recalculation does,
# each through its own connection, on one server or a store's chain (bench/tills runs it).
tav_add_bench(bench_tills
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tills.cpp ${CMAKE_CURRENT_LIST_DIR}/TillFleet.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TillsChain.cpp
  LIBS tavhost tav_data Qt6::Sql)
