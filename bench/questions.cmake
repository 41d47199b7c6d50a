# The question list's first screen of rows from 1,000 questions against a ListView of plain text rows (aim: ratio <= 2).
kw_bench(bench_questions SOURCES ${CMAKE_CURRENT_LIST_DIR}/questions.cpp
         LIBS kw_community_questions Qt6::Qml Qt6::Quick)
