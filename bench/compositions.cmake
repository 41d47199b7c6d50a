# The tag cloud of 1,000 keywords laid out against measuring the same texts alone (aim: ratio <= 1.5).
kw_bench(bench_compositions SOURCES ${CMAKE_CURRENT_LIST_DIR}/compositions.cpp LIBS kw_learning kw_app)
