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
  /// Set by the decoder's frame work (pump), so the game sees a decode finish between frames.
  bool done() const { return done_; }
  /// The decoded texture, or the placeholder (no picture, or over the budget); only once done().
  std::shared_ptr<const Texture> texture() const { return texture_; }

 private:
  friend class PictureDecoder;
  std::uint64_t number_ = 0;
  std::string bytes_;
  DecodeLimits limits_;
  std::shared_ptr<const Texture> texture_;
  bool turned_away_ = false;  // the budget was spent
  std::atomic<bool> decoded_{false};
  bool done_ = false;
};

/// Decides in which frame the game gets a decode: a recording notes it, a replay gives it back in
/// the frame the recording noted. Without one, the game gets each in the first frame after the
/// worker finished it.
class PictureHandover {
 public:
  virtual ~PictureHandover() = default;
  /// Whether the game gets decode `number` (0, 1, … in the order they were asked for) in this
  /// frame; `decoded`: the worker has finished it. Yes for one not decoded yet makes the frame
  /// wait for the worker.
  virtual bool hand_over(std::uint64_t number, bool decoded) = 0;
};

/// A worker thread decodes the pictures one after another; the frame never waits for one.
class PictureDecoder final : public FrameService {
 public:
  /// `log` gets one line, on the game thread, when the budget first turns a picture away.
  PictureDecoder(std::size_t budget_bytes, std::function<void(std::string)> log);
  /// Stops the decode under way at its next row, so the game's exit never waits for a picture.
  ~PictureDecoder() override;

  /// Starts decoding `bytes`; dropping the job before it is done cancels it.
  std::shared_ptr<const PictureJob> decode(std::string bytes, DecodeLimits limits);
  /// Jobs started whose owners still hold them and have not seen them done.
  std::size_t pending() const;
  /// Bytes of the textures decoded here that are still in use.
  std::size_t bytes_in_use() const { return accounts_->in_use.load(); }
  std::size_t budget() const { return budget_; }

  /// Hands each decode the worker has finished to the game (see PictureHandover).
  void pump() override;
  /// Decides when decodes reach the game from now on (nullptr: as soon as they are done). It must
  /// outlive its use here.
  void set_handover(PictureHandover* handover) { handover_ = handover; }

 private:
  struct Accounts {
    std::atomic<std::size_t> in_use{0};
  };
  void work();
  std::shared_ptr<const Texture> decoded(PictureJob& job);

  const std::size_t budget_;
  std::function<void(std::string)> log_;
  std::shared_ptr<Accounts> accounts_ = std::make_shared<Accounts>();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable decoded_;  // the worker finished a job
  std::deque<std::weak_ptr<PictureJob>> queue_;
  std::vector<std::weak_ptr<PictureJob>> started_;  // for pending()
  bool stopping_ = false;
  std::uint64_t next_number_ = 0;
  PictureHandover* handover_ = nullptr;
  std::atomic<bool> cancel_{false};  // set with stopping_: the decode under way gives up
  bool reported_ = false;
  std::thread worker_;  // last: starts once everything it uses exists
};

/// The runtime's picture decoder, made on first use; the "picture_budget_mb" setting sets its budget.
PictureDecoder& picture_decoder(Runtime& runtime);

}  // namespace iron
