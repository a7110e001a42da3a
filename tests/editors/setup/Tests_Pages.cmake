# Tests of the configuration tool: Pages.
