#include "platform/sequence.h"

#include <algorithm>

namespace iron {

namespace {
// Game time is a sum of frame times; allow for its rounding so a 1.5 s wait after 90 frames of
// 1/60 s resumes on the 90th frame, not the 91st.
constexpr double kTimeSlack = 1e-6;
}  // namespace

SequenceScheduler::~SequenceScheduler() {
  for (auto& e : entries_) e.handle.destroy();
}

void SequenceScheduler::park(Sequence::Handle h, LifeTokenPtr owner, double now, std::uint64_t frame) {
  if (h.done() || !owner->alive) {
    h.destroy();
    return;
  }
  entries_.push_back({h, std::move(owner), now + h.promise().delay, frame + 1});
}

void SequenceScheduler::start(Sequence sequence, LifeTokenPtr owner, double now, std::uint64_t frame) {
  Sequence::Handle h = sequence.release();
  h.resume();
  park(h, std::move(owner), now, frame);
}

void SequenceScheduler::resume_due(double now, std::uint64_t frame) {
  // Take the list: sequences started by resumed ones are parked into the fresh list meanwhile.
  std::vector<Entry> due;
  std::vector<Entry> waiting;
  for (auto& e : entries_) {
    bool ready = e.owner->alive && frame >= e.earliest_frame && now + kTimeSlack >= e.wake_time;
    (ready ? due : waiting).push_back(e);
  }
  entries_ = std::move(waiting);
  for (auto& e : due) {
    if (!e.owner->alive) {  // an earlier sequence of this frame destroyed the owner
      e.handle.destroy();
      continue;
    }
    e.handle.resume();
    park(e.handle, e.owner, now, frame);
  }
}

void SequenceScheduler::drop_dead() {
  std::erase_if(entries_, [](Entry& e) {
    if (e.owner->alive) return false;
    e.handle.destroy();
    return true;
  });
}

}  // namespace iron
