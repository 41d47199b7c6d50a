kw_bench(bench_views SOURCES ${CMAKE_CURRENT_LIST_DIR}/views.cpp LIBS kw_reader kw_test_support Qt6::Qml Qt6::Quick)
