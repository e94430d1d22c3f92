// When the window's loop draws its next frame, and how long it may sleep
// waiting for the window system before it.
//
// The window draws only when something happens: an event, a worker's
// repaint request. After one it keeps drawing for a short while, so that
// hover effects and layouts that take more than one frame settle (a window
// that sizes itself to its content is measured in one frame and shown in
// the next; a scroll bar comes the frame after the content outgrew its
// area, and text wrapped to the narrower column is measured again the frame
// after that). Two things are not the window system's to report, so the
// loop must not sleep while they are under way: events still waiting in the
// input queue (each frame takes only its share) and a focus move that holds
// input back. And on a slow machine one frame can take longer than the
// whole settling time, so the settling lasts a number of frames too.
//
// Example (the window's loop):
//   FramePacing pacing;
//   for (;;) {
//     wait_for_events(pacing.wait_seconds(now(), input_waiting(), shell.animating));
//     pacing.frame_begins(now(), something_happened(), input_waiting());
//     feed_input(); draw_frame();
//     pacing.frame_drawn();
//   }
#pragma once

namespace zorvik {

class FramePacing {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // How long the loop keeps drawing after the last event, and in how many
  // frames at least (the frame that takes the event and two more).
  static constexpr double kSettleSeconds = 0.3;
  static constexpr int kSettleFrames = 3;

  // Before waiting for the window system: how long the loop may wait for
  // its events at `now` (seconds). 0: take what is there and draw at once;
  // infinity: sleep until the window system reports something (an event,
  // or a worker's repaint request). `input_waiting`: the input queue holds
  // events for later frames, or input is held back until a focus move is
  // over. `animating`: a widget animates (the busy spinner).
  double wait_seconds(double now, bool input_waiting, bool animating) const;

  // After the wait, before the frame: `events` says whether the window
  // system reported anything or a worker asked for a repaint since the last
  // frame. A frame that hands input over counts as an event: the frames
  // that follow the last of the queued input settle as after any other.
  void frame_begins(double now, bool events, bool input_waiting);

  // After the frame was drawn.
  void frame_drawn();

 private:
  double settle_until_ = 0.0;
  int settle_frames_ = 0;  // frames still to draw, however long they take
};

}  // namespace zorvik
