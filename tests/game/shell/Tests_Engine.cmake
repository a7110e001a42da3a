# The application shell's tests: Engine.
