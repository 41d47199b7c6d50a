# One line through the application log (redaction, message output, sinks)
# against the bare message output it ends in.
kw_bench(bench_log SOURCES ${CMAKE_CURRENT_LIST_DIR}/log.cpp LIBS kw_platform)
