# The text manager's cleaning and parsing of a large answer against the JSON
# parser alone on the same text without control characters.
kw_bench(bench_textmanager SOURCES ${CMAKE_CURRENT_LIST_DIR}/textmanager.cpp LIBS kw_api kw_store kw_platform)
