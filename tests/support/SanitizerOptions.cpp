// Settings of the sanitizer runtime, built into every executable of the
// sanitizer build, so that a test behaves the same whether ctest, ./test or a
// person starts it. ASAN_OPTIONS still adds to them and overrides them.
//
// intercept_tls_get_addr=0: when a library loaded at run time (Mesa's software
// driver brings libLLVM) first touches its thread-local variables, the C
// library allocates their block with malloc. The leak checker's hook on that
// allocation guesses the block's bounds from the 16 bytes before it whenever
// the block starts 16 bytes into a page, reads the allocator's own chunk
// header there instead, and at exit walks the nonsense range it made of it and
// crashes. Where the block lands depends on everything allocated before it
// (the environment included), hence a test that fails every time under one
// launcher and never under another. Without the hook nothing is lost: the
// checker counts every allocation the dynamic loader makes, these blocks
// among them, as reachable.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"), no_sanitize("address", "undefined"))) const char*
__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

// leak:FcConfigSubstituteWithPat holds only where the leak checker unwinds
// by the tables (ASAN_OPTIONS with fast_unwind_on_malloc=0). The test runs
// (ctest, ./test, CI) and an ordinary run keep the default fast unwinding,
// which stops inside the font library (it has no frame pointers) before it
// reaches this function: there the rule matches nothing, and the library's
// leak is reported and fails the run. Only the one test that provokes the
// leak turns full unwinding on for its child process; unwinding so for
// every allocation of every test would cost the suite far more time than
// the rule could save, as the leak arises only under a user's font rule of
// the kind described next.
//
// The leak it names is the one the font library was seen to make, and not
// the game's: under a rule of the user's own font configuration that it
// refuses (a family set to a number), substituting a pattern loses the
// 32-byte value list a helper of that function builds, once per lookup. The
// game's own use (engine2d/platform/linux/FontRenderer.cpp) destroys every
// pattern, font set and object set it is given, and no other block of the
// library is left at exit. Only this function is named, never the library:
// a pattern or font set the game forgot to destroy is still reported, as its
// stack holds the library's creating function and the game's caller.
//
// leak:libdbus-1.so: a window run in a session that names no session bus
// (an X server started on its own, no DBUS_SESSION_BUS_ADDRESS) has the bus
// library look for one through the X server when SDL's video system starts;
// that search loses a block of 1,032 bytes inside the library, whether or
// not SDL is shut down at exit, and no pointer of the game's ever holds it.
// The same run with the session bus named, or disabled, loses nothing.
// The whole library may be named here, as the font library may not: the
// game never calls it, so nothing it could forget to free is allocated there.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"), no_sanitize("address", "undefined"))) const char*
__lsan_default_suppressions()
{
    return "leak:FcConfigSubstituteWithPat\nleak:libdbus-1.so\n";
}
#endif
