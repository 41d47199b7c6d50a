# Book packages: unpacking against `unzip -P`, and reading page trees against the sqlite3 tool.
kw_bench(bench_books SOURCES ${CMAKE_CURRENT_LIST_DIR}/books_bench.cpp LIBS kw_learning kw_test_support)
