// Where the memory of the windows' pictures comes from. A window drawn in
// software draws into a picture of its size, made anew at every size while it
// is resized. On X such pictures are shared with the server; where that is
// turned off (QT_XCB_NO_MITSHM) they come from the heap, and their pages stay
// mapped when freed, so that the next size reuses them instead of mapping
// fresh pages (each fresh page costs a fault, about a thousand for a
// full-screen picture).
#pragma once
#include <cstddef>
#include <cstdint>

class QJSEngine;

namespace orv::app {

struct HeapLimits {
  bool apply = false;         // false: the system's defaults stay
  size_t mmap_threshold = 0;  // blocks at least this large are mapped on their own
  size_t trim_threshold = 0;  // free memory at the heap's top kept up to this much
};

// The limits for a largest screen of `width` x `height` device pixels: a picture
// of that size comes from the heap, and two of them (the old one and the new one
// of a resize) stay mapped once freed. None where such a picture is too large for
// the heap's blocks or smaller than the system's own limit.
HeapLimits heap_limits_for_screen(int64_t width, int64_t height);

// At most kHeapArenas heaps for all the threads, set at the program's start
// before its threads: every thread that allocates at once would otherwise get
// a heap of its own (up to eight a processor), and each keeps the pages its
// freed blocks leave among its live ones, which another thread's blocks can't
// use; in long use the resident memory then grows with the threads that
// happened to make pictures, listings and windows. Not one: with the workers'
// blocks among the window's, the main heap's free pages are scattered the
// more: in half an hour of long use it grew by about 10 MB in ten minutes,
// the main heap of two by about 6. A count the environment sets (MALLOC_ARENA_MAX, or glibc.malloc.arena_max in
// GLIBC_TUNABLES) holds instead: the system applies it by itself.
inline constexpr int kHeapArenas = 2;
void limit_heap_arenas();
bool environment_sets_heap_arenas(const char* arena_max, const char* tunables);

// The toolkit's regular expressions are matched by the interpreter, not
// compiled to machine code, unless the environment asks otherwise
// (QT_ENABLE_REGEXP_JIT): the only ones the program runs are the MIME
// database's, made anew for each question about a name and thrown away, so
// compiling them costs more time than it saves, and the compiler's code and
// its executable pages (about 0.2 MB) stay resident. The program's own
// patterns have their own engine. At the start, before any is made.
void interpret_toolkit_patterns();

// Sets the limits for the largest screen where the windows' pictures are in
// the heap; elsewhere (pictures shared with the X server, or drawn by the
// graphics device) a block from the system's own 128 KiB that the heap has no
// free room for is mapped on its own and given back when freed, a limit held
// fixed. After the application object is made and prepare_for_software_drawing,
// before the first window shows.
void keep_window_pictures_in_heap();

// Prepares the X server for windows drawn in software without shared memory
// (the pictures then in the heap); after the application object is made,
// before the first window shows. Sent without shared memory, each frame of such a window goes to the server as one request holding the
// window's whole picture, read into a buffer grown to its size. A server whose
// heap maps such blocks on their own until it has freed one that large (glibc's
// rule) maps fresh pages for it at every frame: about a thousand page faults,
// and frames of 15-20 ms instead of 2 while the window is resized. A
// screen-sized pixmap made and freed (nothing drawn, nothing sent) puts the
// server's heap in its later state from the start, long before the first
// frame is sent.
void prepare_for_software_drawing();

// Takes `bytes` from the heap, has each of its pages provided and gives them
// back: the heap then holds that much where the next picture can go without a
// page fault. The pages are touched on a worker unless `here`.
void keep_heap_room(size_t bytes, bool here = false);

// Keeps room for one screen-sized picture in the heap, once a window whose
// pictures are in the heap starts a resize. Without it, every size of a resize
// whose picture no longer fits the old one's place takes fresh pages at the
// heap's top: a thousand page faults in one frame (10-15 ms where each fault
// costs the host, as on a virtual machine). Nothing when the pictures are
// elsewhere (shared with the X server, drawn by the graphics device).
void keep_room_for_a_picture();

// The script heap of `engine` collected at each trim, just before it, for as
// long as the engine lives. What the scripts let go (the lines and rows of a
// view switched away from, a closed tab's values) holds its blocks of the
// heaps until the engine collects it, which it does only once the scripts
// have allocated much more: until then the trim can't give their pages back,
// and blocks made meanwhile settle around them.
void collect_scripts_at_trims(QJSEngine* engine);

// The heaps' free pages given back to the system a while after much was let go
// (kTrimAfterMs after the first call since the last trim, and once no key,
// click, wheel or pointer motion came for kTrimInputQuietMs, or put off for
// no more than kTrimPutOffMs by them; on a worker):
// the heaps keep the pages that freed blocks (pictures, listings) leave among
// live ones. Room for one screen-sized picture stays at the main heap's top
// where the windows' pictures are in the heap.
// The script heaps of the engines given to collect_scripts_at_trims are
// collected just before. Called where much was let go (a listing replaced, a
// window closed or opened beside another).
void trim_heap_when_quiet();
inline constexpr int kTrimAfterMs = 3000;
inline constexpr int kTrimInputQuietMs = 1000;
inline constexpr int kTrimPutOffMs = 30000;

}  // namespace orv::app
