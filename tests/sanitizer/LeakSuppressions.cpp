// Linked into every program of a sanitizer build: leaks inside system
// libraries that the program cannot free are not findings.  (The session bus
// connection that the toolkit opens once per process is one.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
