kw_bench(bench_models SOURCES ${CMAKE_CURRENT_LIST_DIR}/models.cpp LIBS kw_api kw_store kw_platform Qt6::Core)
