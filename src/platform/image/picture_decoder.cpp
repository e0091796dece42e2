/*
 * Turns encoded picture bytes into textures on one worker thread and counts their size against a
 * budget. A job goes through a queue to the worker, which stores the texture and marks it decoded;
 * pump then marks it done, which is what the owner sees. One mutex guards the queue, the started
 * jobs and the stop flag. Both lists hold weak references, so a job dropped while queued is
 * skipped.
 */
#include "platform/image/picture_decoder.h"

#include <algorithm>
#include <charconv>

namespace iron {

PictureDecoder::PictureDecoder(std::size_t budget_bytes, std::function<void(std::string)> log)
    : budget_(budget_bytes), log_(std::move(log)), worker_([this] { work(); }) {}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Without this, join would last until the decode under way ran to its end; jobs still queued are
  // not started.
  cancel_.store(true);
  wake_.notify_all();
  worker_.join();
}

std::shared_ptr<const PictureJob> PictureDecoder::decode(std::string bytes, DecodeLimits limits) {
  auto job = std::make_shared<PictureJob>();
  job->bytes_ = std::move(bytes);
  job->limits_ = limits;
  // Counted outside the lock, so calls to decode must come from one thread.
  job->number_ = next_number_++;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
    std::erase_if(started_, [](const auto& j) { return j.expired(); });
    started_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

std::size_t PictureDecoder::pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(started_.begin(), started_.end(), [](const auto& j) { return !j.expired(); }));
}

void PictureDecoder::pump() {
  std::unique_lock lock(mutex_);
  for (const auto& started : started_) {
    const auto job = std::const_pointer_cast<PictureJob>(started.lock());
    if (!job || job->done_) continue;
    const bool decoded = job->decoded_.load(std::memory_order_acquire);
    if (!(handover_ ? handover_->hand_over(job->number_, decoded) : decoded)) continue;
    // Waiting releases the mutex, which the worker needs to publish its result; a job already
    // decoded passes straight through.
    decoded_.wait(lock, [&] { return job->decoded_.load(std::memory_order_acquire); });
    job->done_ = true;
    // Told with the picture it turned away, so the line comes in the same frame every run.
    if (job->turned_away_ && !reported_) {
      reported_ = true;
      log_("pictures: over the " + std::to_string(budget_ >> 20) + " MB picture budget; further pictures show the placeholder");
    }
  }
}

void PictureDecoder::work() {
  for (;;) {
    std::shared_ptr<PictureJob> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front().lock();  // empty when its owner gave up on it
      queue_.pop_front();
    }
    if (!job) continue;
    job->texture_ = decoded(*job);
    job->bytes_ = {};
    {
      // The flag changes under the mutex so that pump cannot test it, miss the notification and
      // then sleep.
      std::lock_guard lock(mutex_);
      job->decoded_.store(true, std::memory_order_release);
    }
    decoded_.notify_all();
  }
}

std::shared_ptr<const Texture> PictureDecoder::decoded(PictureJob& job) {
  DecodeLimits limits = job.limits_;
  limits.cancel = &cancel_;
  std::shared_ptr<Texture> texture = decode_image(job.bytes_, limits);
  if (!texture) return placeholder_texture();
  // A 1024 × 1024 picture counts 4 MB: sixteen fill a 64 MB budget exactly, and a seventeenth gets
  // the placeholder, which is not counted.
  const std::size_t bytes = texture->rgba.size();
  // Only this thread adds to the account, so the check and the addition cannot interleave.
  if (accounts_->in_use.load() + bytes > budget_) {
    job.turned_away_ = true;
    return placeholder_texture();
  }
  accounts_->in_use += bytes;
  // The texture gives its bytes back to the account when the last picture showing it goes.
  return std::shared_ptr<const Texture>(new Texture(std::move(*texture)), [accounts = accounts_, bytes](const Texture* t) {
    // The captured pointer keeps the account alive for textures that outlive the decoder.
    accounts->in_use -= bytes;
    delete t;
  });
}

PictureDecoder& picture_decoder(Runtime& runtime) {
  if (auto* decoder = runtime.service<PictureDecoder>()) return *decoder;
  const std::string setting = runtime.setting("picture_budget_mb");
  std::size_t megabytes = kDefaultPictureBudget >> 20;
  if (!setting.empty()) {
    const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), megabytes);
    if (error != std::errc() || end != setting.data() + setting.size() || megabytes > 4096) {
      runtime.log("pictures: ignoring the picture_budget_mb setting " + setting + "; using the default");
      // Reading "64MB" stops at the M with 64 already stored, so the default has to be put back.
      megabytes = kDefaultPictureBudget >> 20;
    }
  }
  auto decoder = std::make_unique<PictureDecoder>(megabytes << 20, [&runtime](std::string line) { runtime.log(line); });
  return static_cast<PictureDecoder&>(runtime.add_service(std::move(decoder)));
}

}  // namespace iron
