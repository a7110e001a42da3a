# The application shell's tests: Screens.
