#pragma once

// How the process's allocator treats large blocks. Every frame that makes rows
// makes large pictures and lets them go again: a painted row's picture (a
// question card: its width times its height, four bytes a pixel, twice over
// while the scene graph copies it), a window's grab. glibc's malloc hands such
// blocks back to the system on free, or not, by thresholds it adapts to the
// heap's history, and maps them again on the next frame: a page fault every
// 4 KB, every frame, from a moment that depends on that history and not on the
// work. bench_questions showed it: the question list's first screen took from
// two to five times as long from that moment on (about 400 page faults a screen
// against 3), and the ratio to a plain list went from 1.4 to between 2 and 4.4
// from run to run.
namespace ProcessMemory {
// Blocks up to 4 MB come from the heap, and up to 16 MB of freed memory stays
// with the process for the next ones, whatever the heap's history. Called once
// at the start of a process, before the application object.
void keepLargeBlocks();
}
