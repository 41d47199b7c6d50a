# The news detail's header from its HTML to its height, in the real window, against a plain WebEngineView (aim: ratio <= 1.2).
kw_bench(bench_newsdetail SOURCES ${CMAKE_CURRENT_LIST_DIR}/newsdetail.cpp LIBS kw_screen_harness)
