// The session support library (its files are listed in Sources_Session.cmake).
