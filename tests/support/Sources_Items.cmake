# The shared ITM presets of the item, store, import and start-equipment tests.
target_sources(testsupport PRIVATE ItemPresets.cpp)
