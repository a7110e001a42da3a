// The creature tests' support library: its fixtures and builders are in their own files.
