# The push link's stream buffer: 10,000 events in random reads against parsing
# each event whole with the JSON parser alone.
kw_bench(bench_push SOURCES ${CMAKE_CURRENT_LIST_DIR}/push.cpp LIBS kw_store kw_platform)
