/*
 * Passes one batch at a time from run to loop under a single mutex, with busy_ set until the last
 * callback returns.
 */
#include "kits/ads/callback_thread.h"

namespace kit {

CallbackThread::CallbackThread() : thread_([this] { loop(); }) {}

CallbackThread::~CallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void CallbackThread::run(std::vector<std::function<void()>> callbacks) {
  std::unique_lock lock(mutex_);
  work_ = std::move(callbacks);
  busy_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !busy_; });
}

void CallbackThread::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    // Pending work outranks stopping_, so a batch already handed over runs before the thread ends.
    if (!busy_) return;
    auto work = std::move(work_);
    work_.clear();
    lock.unlock();
    for (auto& callback : work) callback();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace kit
