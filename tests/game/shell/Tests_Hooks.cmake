# The application shell's tests: Hooks.
