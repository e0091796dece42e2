// The software GL driver rasterises on worker threads of its own. When the main thread wakes
// them, the kernel tends to queue them on the waker's core, and for milliseconds at a time both
// share one core while the other idles: the slowest frames of play were those. Spreading them one
// per core the process may use keeps them apart.
#pragma once

namespace iron {

/// Pins each of the driver's raster threads ("llvmpipe-<n>") to its own core of those the process
/// may run on (round robin when there are more threads than cores); returns how many it pinned.
/// Call once the GL context exists. Other drivers have no such threads, and nothing changes.
int spread_raster_threads();

}  // namespace iron
