# A question detail with 200 answers, half with pictures from the loopback server, laid out until every
# height is final: its longest main-thread stall against the same screen without pictures (aim: ratio <= 1.5).
kw_bench(bench_question_detail SOURCES ${CMAKE_CURRENT_LIST_DIR}/questiondetail.cpp
         LIBS kw_screen_harness kw_community_questions Qt6::Qml Qt6::Quick)
