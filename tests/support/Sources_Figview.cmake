# The character viewer's game folder: key, archive, talk table, language file, portraits and the
# three characters, written by the data-file writers.
target_sources(testsupport PRIVATE FigviewGameFolder.cpp)
