# The application's resident memory after touring every screen once, against after touring every screen five times
# in the same process (aim: ratio <= 1.1).
kw_bench(bench_memory SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory.cpp LIBS kw_screen_tour Qt6::Qml Qt6::Quick)
target_compile_definitions(bench_memory PRIVATE KW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
