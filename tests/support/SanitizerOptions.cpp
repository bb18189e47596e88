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

// leak:libfontconfig.so: blocks the font library keeps for itself and does not
// give back at its shutdown (FcFini) on some paths. A rule of the user's own
// font configuration that it refuses (a family set to a number) loses one at
// every lookup, and a few starts under heavy load lost 192 bytes inside it.
// The library is built without frame pointers, so the stack the checker
// records for such a block ends inside the library: its name is all a
// suppression can match. The game's own use, in
// engine2d/platform/linux/FontRenderer.cpp, starts the library once, destroys
// every pattern, font set and object set it is given, and shuts it down at
// exit.
//
// leak:libdbus-1.so: a window run in a session that names no session bus
// (an X server started on its own, no DBUS_SESSION_BUS_ADDRESS) has the bus
// library look for one through the X server when SDL's video system starts;
// that search loses a block of 1,032 bytes inside the library, whether or
// not SDL is shut down at exit, and no pointer of the game's ever holds it.
// The same run with the session bus named, or disabled, loses nothing.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"), no_sanitize("address", "undefined"))) const char*
__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif
