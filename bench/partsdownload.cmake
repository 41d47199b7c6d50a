# Five parts downloading at once from the loopback server into the parts list: its
# refreshes gathered once a frame against a whole-table reload on every report
# (aims: refreshes <= 0.1 of the reloads, downloads no slower).
kw_bench(bench_partsdownload SOURCES ${CMAKE_CURRENT_LIST_DIR}/partsdownload.cpp LIBS kw_learning kw_test_support)
