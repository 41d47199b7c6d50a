kw_bench(bench_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine.cpp LIBS kw_reader)
