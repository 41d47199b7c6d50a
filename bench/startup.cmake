# Start-up: process start to first frame of the main window, against a minimal
# Qt Quick window started the same way (ratio counter; aim <= 1.5).
add_executable(bench_startup_minimal startup_minimal.cpp)
target_link_libraries(bench_startup_minimal PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick)
kw_bench(bench_startup SOURCES startup.cpp LIBS Qt6::Core)
target_compile_definitions(bench_startup PRIVATE
  KW_APP_EXE="$<TARGET_FILE:kwendalor>"
  KW_MINIMAL_EXE="$<TARGET_FILE:bench_startup_minimal>"
  KW_SAMPLE_CONFIG="${PROJECT_SOURCE_DIR}/config/kwendalor.sample.json")
add_dependencies(bench_startup kwendalor bench_startup_minimal)
