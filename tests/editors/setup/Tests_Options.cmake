# Tests of the configuration tool: Options.
