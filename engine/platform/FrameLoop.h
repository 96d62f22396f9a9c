#pragma once
// The frame loop, handed to the platform: the desktop loops here; in a browser the page
// calls a frame whenever it is about to draw (requestAnimationFrame), and this call never
// comes back (what lives on the caller's stack stays, its destructors never run).
//
//   RunFrameLoop([&] { return desktop.RunFrame(); }, [&] { report(); });

#include <functional>

namespace furrow {

// Calls `frame` until it returns false, then `finished` once.
void RunFrameLoop(const std::function<bool()>& frame, const std::function<void()>& finished);

// True where the browser paces frames to the display: sleeping between frames would only
// hold the page up.
bool BrowserPacesFrames();

}  // namespace furrow
