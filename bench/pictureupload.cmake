# The four picture upload recipes on a 4000 x 3000 photo against the same QImage
# scaling and encoding written plainly (aim: ratio <= 1.2).
kw_bench(bench_pictureupload SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictureupload.cpp LIBS kw_community_shared)
