# A chat of 1,000 bubbles shown in its list against a ListView of the same texts as plain rows (aim: ratio <= 2).
kw_bench(bench_chat SOURCES ${CMAKE_CURRENT_LIST_DIR}/chat.cpp LIBS kw_community_shared Qt6::Qml Qt6::Quick)
