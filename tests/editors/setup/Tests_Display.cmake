# Tests of the configuration tool: Display.
