# Tests of the configuration tool: Keyboard.
