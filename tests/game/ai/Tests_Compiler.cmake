# The source-script compiler: block grammar, trigger and action lines of every layout, object
# specifiers and points, error lines; the layout tree; file entry points; deep nesting.
target_sources(game_tests PRIVATE ai/CAIScriptFileTest.cpp)
# The source writer: compiled text written back and compiled again; the writer's own rules.
target_sources(game_tests PRIVATE ai/CAIScriptFileSourceTest.cpp)
