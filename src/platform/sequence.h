// Timed sequences: coroutines that wait in scaled game time and end with the object that owns them.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/libcxx_compat.h"  // <coroutine>, also where the C++ library has it only as experimental
#include "platform/ref.h"

namespace iron {

/// The return type of a timed sequence. Start it with Component::start_sequence; on its own it never runs.
class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    double delay = 0.0;  ///< Seconds of game time asked for by the last wait.
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

/// `co_await wait_seconds(s)` inside a sequence: resume once `s` seconds of scaled game time have
/// passed, and never before the next frame (so a wait of 0 lasts until the next frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().delay = seconds; }
  void await_resume() const noexcept {}
};
inline WaitSeconds wait_seconds(double seconds) { return {seconds}; }

/// Runs the sequences of the scene; each frame resumes those whose wait is over, in the order they began waiting.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  /// Runs `sequence` up to its first wait now; it is dropped when `owner` dies.
  void start(Sequence sequence, LifeTokenPtr owner, double now, std::uint64_t frame);
  /// Resumes every sequence whose wait has run out at game time `now` in frame `frame`.
  void resume_due(double now, std::uint64_t frame);
  /// Destroys the sequences whose owner has died.
  void drop_dead();
  std::size_t running() const { return entries_.size(); }

 private:
  struct Entry {
    Sequence::Handle handle;
    LifeTokenPtr owner;
    double wake_time;
    std::uint64_t earliest_frame;
  };
  /// Moves a just-run handle into the list, or destroys it if it has finished.
  void park(Sequence::Handle h, LifeTokenPtr owner, double now, std::uint64_t frame);

  std::vector<Entry> entries_;
};

}  // namespace iron
