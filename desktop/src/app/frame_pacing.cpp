// When the window's loop draws its next frame.
#include "app/frame_pacing.h"

#include <limits>

namespace zorvik {

double FramePacing::wait_seconds(double now, bool input_waiting, bool animating) const {
  // Queued input is ready now; the window system would not wake the loop
  // for it (it reported those events long ago).
  if (input_waiting) return 0.0;
  if (animating) return 2 * kFrameSeconds;
  if (settle_frames_ > 0 || now < settle_until_) return kFrameSeconds;
  return std::numeric_limits<double>::infinity();
}

void FramePacing::frame_begins(double now, bool events, bool input_waiting) {
  if (!events && !input_waiting) return;
  settle_until_ = now + kSettleSeconds;
  settle_frames_ = kSettleFrames;
}

void FramePacing::frame_drawn() {
  if (settle_frames_ > 0) --settle_frames_;
}

}  // namespace zorvik
