# The application shell's tests: Options.
