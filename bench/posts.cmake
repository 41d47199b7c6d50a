# Row heights of 1,000 picture posts against measuring their texts alone with the same font (aim: ratio <= 1.5).
kw_bench(bench_posts SOURCES ${CMAKE_CURRENT_LIST_DIR}/posts.cpp LIBS kw_community_shared kw_app)
