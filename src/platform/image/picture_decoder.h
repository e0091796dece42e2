// Decoding downloaded pictures off the game thread, within a total memory budget.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/image/image_decoder.h"
#include "platform/runtime.h"

namespace iron {

/// Promotion pictures together never hold more than this many bytes of texture.
inline constexpr std::size_t kDefaultPictureBudget = std::size_t{64} << 20;

/// One decode; its owner polls done() from the game thread.
class PictureJob {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  /// The decoded texture, or the placeholder (no picture, or over the budget); only once done().
  std::shared_ptr<const Texture> texture() const { return texture_; }

 private:
  friend class PictureDecoder;
  std::string bytes_;
  DecodeLimits limits_;
  std::shared_ptr<const Texture> texture_;
  std::atomic<bool> done_{false};
};

/// A worker thread decodes the pictures one after another; the frame never waits for one.
class PictureDecoder final : public FrameService {
 public:
  /// `log` gets one line, on the game thread, when the budget first turns a picture away.
  PictureDecoder(std::size_t budget_bytes, std::function<void(std::string)> log);
  ~PictureDecoder() override;

  /// Starts decoding `bytes`; dropping the job before it is done cancels it.
  std::shared_ptr<const PictureJob> decode(std::string bytes, DecodeLimits limits);
  /// Jobs started whose owners still hold them and have not seen them done.
  std::size_t pending() const;
  /// Bytes of the textures decoded here that are still in use.
  std::size_t bytes_in_use() const { return accounts_->in_use.load(); }
  std::size_t budget() const { return budget_; }

  void pump() override;

 private:
  struct Accounts {
    std::atomic<std::size_t> in_use{0};
  };
  void work();
  std::shared_ptr<const Texture> decoded(const PictureJob& job);

  const std::size_t budget_;
  std::function<void(std::string)> log_;
  std::shared_ptr<Accounts> accounts_ = std::make_shared<Accounts>();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<PictureJob>> queue_;
  std::vector<std::weak_ptr<PictureJob>> started_;  // for pending()
  bool stopping_ = false;
  std::atomic<bool> over_budget_{false};
  bool reported_ = false;
  std::thread worker_;  // last: starts once everything it uses exists
};

/// The runtime's picture decoder, made on first use; the "picture_budget_mb" setting sets its budget.
PictureDecoder& picture_decoder(Runtime& runtime);

}  // namespace iron
