// Linked into every program of the sanitizer build (-DJX_SANITIZE=ON): the
// leak reports LeakSanitizer must not raise.
//
// fontconfig stores the pointers inside its patterns, value lists, character
// sets and language sets as offsets from the owning object, so LeakSanitizer
// cannot follow them: everything fontconfig allocates under the rasteriser's
// shared font configuration (built once, never freed) and under pango's
// per-thread font maps reads as unreachable, a few hundred false reports per
// program that draws a figure. Only allocations made inside libfontconfig are
// passed over; a leak of our own code, glib, pango, cairo or librsvg still
// fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
