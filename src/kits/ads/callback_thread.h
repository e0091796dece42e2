// The thread on which a stand-in ad network raises the callbacks a real one raises off the game
// thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

class CallbackThread {
 public:
  CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;
  /// Finishes the callbacks handed over and joins the thread.
  ~CallbackThread();

  /// Runs `callbacks` in order on the thread and returns once all of them have run: the game
  /// thread waits, so the callbacks never overlap it and a run gives the same output every time.
  void run(std::vector<std::function<void()>> callbacks);
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::function<void()>> work_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace kit
