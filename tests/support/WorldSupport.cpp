// The world screen's test support library: its fixtures and references are in their own files.
