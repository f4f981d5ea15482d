// Linked into every program of the sanitizer build (VELKORIS_SANITIZE) only.
//
// Mesa closes its driver (and OpenAL its back ends) before the process ends. LeakSanitizer checks at
// exit and cannot name the library that made an allocation once that library is gone, so its own
// leaks could not be told from ours. Here closing a library keeps it loaded: every frame of every
// leak report has a module name, and scripts/lsan.supp can name the system libraries precisely.
extern "C" int dlclose(void*)
{
    return 0;
}
