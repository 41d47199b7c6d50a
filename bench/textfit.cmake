# Painting long text elements against an ordinary one (text fitting).
kw_bench(bench_textfit SOURCES ${CMAKE_CURRENT_LIST_DIR}/textfit.cpp LIBS kw_reader kw_test_support)
