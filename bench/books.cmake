# Book packages: unpacking against `unzip -P`, and reading page trees against a plain
# SQLite loop in the same process.
kw_bench(bench_books SOURCES ${CMAKE_CURRENT_LIST_DIR}/books_bench.cpp LIBS kw_reader kw_test_support)
