# The fuzz targets, one source file fuzz/TARGET.cpp each. Read by the fuzz build (fuzz/CMakeLists.txt)
# and by the replay of their inputs in the normal build (fuzz/Replay.cmake), so a new target is
# fuzzed and replayed alike.
set(SHP_FUZZ_TARGETS
  shp_reader_fuzzer shp_roundtrip_fuzzer palette_config_fuzzer palette_bundle_fuzzer
  palette_file_fuzzer png_frame_fuzzer)
