# Many tills on one PostgreSQL server: processes calling the reference price function as the
# recalculation does, each through its own connection (bench/tills runs it).
tav_add_bench(bench_tills
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tills.cpp
  LIBS tavhost tav_data Qt6::Sql)
