# The exchange feed's 1,000 rows of mixed kinds (questions and picture posts in the feed's own row) built and scrolled against the one-kind question list (aim: ratio <= 1.2).
kw_bench(bench_mixedrows SOURCES ${CMAKE_CURRENT_LIST_DIR}/mixedrows.cpp
         LIBS kw_community_exchange Qt6::Qml Qt6::Quick)
target_compile_definitions(bench_mixedrows PRIVATE KW_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/sample")
