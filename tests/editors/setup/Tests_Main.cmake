# Tests of the configuration tool: Main.
