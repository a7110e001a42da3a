# The application shell's tests: Movie.
