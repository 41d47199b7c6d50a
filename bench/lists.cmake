# A paged list's load-more of 1,000 rows in its ListView against a plain QML ListModel (aim: ratio <= 1.5).
kw_bench(bench_lists SOURCES ${CMAKE_CURRENT_LIST_DIR}/lists.cpp LIBS kw_ui Qt6::Qml Qt6::Quick)
