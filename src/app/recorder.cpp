/*
 * Notes what reaches a session from outside and later feeds it back, so that the game can be
 * checked to run the same course. While recording, the input trail, picture handover, network
 * wrapper and frame service write to one shared Journal, and a frame entry closes the entries of
 * each frame. When replaying, play() gathers entries in a shared Feed until a frame entry comes,
 * runs that frame, in which network and picture decoder draw on the Feed, and then looks for
 * differences. Requests are matched by their running number, so both sides must be in place before
 * the game makes its first one.
 */
#include "app/recorder.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/autopilot.h"
#include "app/script_console.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/http_client.h"
#include "platform/scene_loader.h"
#include "platform/settings_store.h"
#include "platform/stop_signals.h"

namespace app {

namespace {

using Kind = RecordedEntry::Kind;

// Compares exactly, without tolerance: the slightest change counts as a new screen and is written.
bool same_screen(const iron::UiScreen& a, const iron::UiScreen& b) {
  return a.scale == b.scale && a.area.x == b.area.x && a.area.y == b.area.y && a.area.w == b.area.w &&
         a.area.h == b.area.h;
}

/// The device's lines the ad networks reported since `seen`, which moves on past them.
std::vector<std::string> ad_reports_since(iron::Runtime& runtime, std::size_t& seen) {
  std::vector<std::string> reports;
  // Only a RecordingDevice keeps a list of entries; with another device there are no reports, and
  // `seen` stays put.
  auto* device = dynamic_cast<iron::RecordingDevice*>(&runtime.device());
  if (!device) return reports;
  const auto& entries = device->entries();
  // `seen` counts entries of every kind, not just ads. With 3 seen and 5 present, entries 3 and 4
  // are looked at, and the next call starts at 5.
  for (; seen < entries.size(); ++seen)
    if (entries[seen].kind == iron::RecordingDevice::Entry::Kind::kAd) reports.push_back(entries[seen].text);
  return reports;
}

}  // namespace

// ---- Recording ----

/// What the recorder's parts share: the file, and what was last written of what only changes now
/// and then.
struct SessionRecorder::Journal final : iron::InputTrail, iron::PictureHandover {
  Journal(std::ostream& out, const RecordingStart& start) : writer(out, start) {}

  // Drops entries once the journal is closed. The network wrapper and the frame service share
  // ownership of it and may still call after the recorder has finished.
  void write(const RecordedEntry& entry) {
    if (open) writer.write(entry);
  }

  // The screen goes before the input that was taken on it, and only when it changed, because a
  // replay applies each input on the last screen it read.
  void took(const iron::TakenInput& input, const iron::UiScreen* on) override {
    if (on && !(screen && same_screen(*screen, *on))) {
      screen = *on;
      write({.kind = Kind::kScreen, .screen = *on});
    }
    write({.kind = Kind::kInput, .input = input});
  }

  // A picture not yet decoded is not handed over and leaves no entry. Decoding time varies between
  // runs, so what counts is the frame in which the game got the picture.
  bool hand_over(std::uint64_t number, bool decoded) override {
    if (decoded) write({.kind = Kind::kPicture, .number = number});
    return decoded;
  }

  void frame_ended(iron::Runtime& runtime) {
    // Ad reports must precede the frame entry: a replay collects them first and compares them once
    // it has run that frame.
    for (auto& report : ad_reports_since(runtime, ads_seen)) write({.kind = Kind::kAd, .text = report});
    write({.kind = Kind::kFrame, .seconds = runtime.clock().frame_seconds()});
    // Flushing each frame keeps the finished frames in the stream even if the session breaks off.
    writer.flush();
  }

  RecordingWriter writer;
  bool open = true;
  // Empty until the first input with a screen, which therefore writes its screen whatever it is.
  std::optional<iron::UiScreen> screen;
  std::size_t ads_seen = 0;
  std::optional<bool> reachable;
};

namespace {

/// Ends each frame's entries with the frame.
class FrameNotes final : public iron::FrameService {
 public:
  FrameNotes(iron::Runtime& runtime, std::shared_ptr<SessionRecorder::Journal> journal)
      : runtime_(runtime), journal_(std::move(journal)) {}
  void after_frame() override { journal_->frame_ended(runtime_); }

 private:
  iron::Runtime& runtime_;
  std::shared_ptr<SessionRecorder::Journal> journal_;
};

/// The real network, with every answer noted in the frame the game gets it.
class RecordedNetwork final : public iron::HttpClient {
 public:
  RecordedNetwork(std::unique_ptr<iron::HttpClient> network, std::shared_ptr<SessionRecorder::Journal> journal)
      : network_(std::move(network)), journal_(std::move(journal)) {}

  // The game gets a request of its own, separate from the real transfer, so that it sees an answer
  // only when pump() passes it on and notes it. Numbers run from 0 in the order of the calls.
  std::shared_ptr<const iron::HttpRequest> get(const std::string& url) override {
    auto request = std::make_shared<iron::HttpRequest>();
    pending_.push_back({next_++, url, request, network_->get(url)});
    return request;
  }
  std::size_t in_flight() const override {
    // Counts the requests the game still holds; those it let go stay in the list until the next
    // pump().
    return std::size_t(std::count_if(pending_.begin(), pending_.end(), [](auto& p) { return !p.request.expired(); }));
  }
  void pump() override {
    network_->pump();
    // Walks the requests in the order they were made, so answers arriving together are passed on
    // and written in that order.
    std::erase_if(pending_, [&](Pending& p) {
      const auto request = p.request.lock();
      if (!request) return true;  // cancelled: dropping the real one cancels it too
      if (!p.transfer->done()) return false;
      request->finish(p.transfer->status(), p.transfer->body(), p.transfer->error());
      journal_->write({.kind = Kind::kHttp, .number = p.number, .status = p.transfer->status(), .text = p.url,
                       .body = p.transfer->body(), .error = p.transfer->error()});
      return true;
    });
  }

 protected:
  bool system_reachable() const override {
    const bool reachable = network_->internet_reachable();
    // An empty optional differs from both true and false, so the first query is written as well;
    // after that only changes are.
    if (journal_->reachable != reachable) {
      journal_->reachable = reachable;
      journal_->write({.kind = Kind::kReachable, .reachable = reachable});
    }
    return reachable;
  }

 private:
  // The weak pointer lets the game cancel by dropping its request, while the strong one keeps the
  // real transfer alive until then.
  struct Pending {
    std::uint64_t number;
    std::string url;
    std::weak_ptr<iron::HttpRequest> request;
    std::shared_ptr<const iron::HttpRequest> transfer;
  };
  std::unique_ptr<iron::HttpClient> network_;
  std::shared_ptr<SessionRecorder::Journal> journal_;
  std::vector<Pending> pending_;
  std::uint64_t next_ = 0;
};

}  // namespace

SessionRecorder::SessionRecorder(iron::Runtime& runtime, ScriptConsole& console, std::ostream& out, RecordingStart start)
    : runtime_(runtime), console_(console) {
  // Taken before any frame runs: a replay must start from the values this session started from.
  start.store = runtime.store().entries();
  journal_ = std::make_shared<Journal>(out, start);
  journal_->writer.flush();
  // The trail, the console's journal and the picture handover are raw pointers, which is why the
  // destructor takes each of them back.
  console_.ui_input().set_trail(journal_.get());
  console_.set_journal(this);
  iron::picture_decoder(runtime).set_handover(journal_.get());
  // The real client is wrapped, so the game's requests still go out to the network.
  iron::use_http_client(runtime, std::make_unique<RecordedNetwork>(iron::make_http_client(runtime), journal_));
  runtime.add_service(std::make_unique<FrameNotes>(runtime, journal_));
}

SessionRecorder::~SessionRecorder() {
  // Closed first, since the runtime may keep the wrapper and the frame service longer than this
  // object. Without an earlier finish() the recording has no end entry.
  journal_->open = false;
  console_.ui_input().set_trail(nullptr);
  console_.set_journal(nullptr);
  iron::picture_decoder(runtime_).set_handover(nullptr);
}

void SessionRecorder::command(const std::string& line) { journal_->write({.kind = Kind::kCommand, .text = line}); }

void SessionRecorder::autopilot(bool begins) {
  journal_->write({.kind = begins ? Kind::kAutopilot : Kind::kAutopilotEnd});
}

void SessionRecorder::finish() {
  // A second call does nothing, so the end entry is written at most once.
  if (!journal_->open) return;
  journal_->write({.kind = Kind::kEnd, .store = runtime_.store().entries()});
  journal_->writer.flush();
  journal_->open = false;
}

// ---- Replaying ----

/// What the recording hands the game in the coming frame, and what went otherwise.
struct Replayer::Feed final : iron::PictureHandover {
  // Whether the decoder is ready plays no part; only a picture due in this frame is handed over,
  // and erasing it shows play() that the game took it.
  bool hand_over(std::uint64_t number, bool) override { return pictures.erase(number) > 0; }

  // Points into the recording's entries, so the recording must outlive the replay.
  std::vector<const RecordedEntry*> answers;  // network answers due
  std::set<std::uint64_t> pictures;           // decodes due
  std::vector<std::string> ads;               // ad reports expected
  bool reachable = true;
  std::string diverged;  // how the game took another course; empty while it follows
};

namespace {

/// Answers the game's requests with the recorded answers, in the frames they came in.
class ReplayedNetwork final : public iron::HttpClient {
 public:
  explicit ReplayedNetwork(std::shared_ptr<Replayer::Feed> feed) : feed_(std::move(feed)) {}

  // Nothing is sent. Numbering starts at 0 and goes by call order as in the recording, which is
  // what lets answers find their requests.
  std::shared_ptr<const iron::HttpRequest> get(const std::string& url) override {
    auto request = std::make_shared<iron::HttpRequest>();
    asked_.push_back({next_++, url, request});
    return request;
  }
  std::size_t in_flight() const override {
    return std::size_t(std::count_if(asked_.begin(), asked_.end(), [](auto& a) { return !a.request.expired(); }));
  }
  void pump() override {
    for (const RecordedEntry* answer : feed_->answers) {
      const auto asked = std::find_if(asked_.begin(), asked_.end(), [&](auto& a) { return a.number == answer->number; });
      const auto request = asked == asked_.end() ? nullptr : asked->request.lock();
      // An answer was recorded only while the game still held its request, so a missing or dropped
      // one is a difference too. So is a matching number with another address: the game asked for
      // things in a different order.
      if (!request || asked->url != answer->text) {
        feed_->diverged = "the game did not wait for " + answer->text + " as its request " + std::to_string(answer->number);
        break;
      }
      request->finish(answer->status, answer->body, answer->error);
      asked_.erase(asked);
    }
    // Cleared even after a mismatch, so no answer slips into a later frame; play() reads
    // `diverged` once the frame is over.
    feed_->answers.clear();
    std::erase_if(asked_, [](auto& a) { return a.request.expired(); });
  }

 protected:
  bool system_reachable() const override { return feed_->reachable; }

 private:
  struct Asked {
    std::uint64_t number;
    std::string url;
    std::weak_ptr<iron::HttpRequest> request;
  };
  std::shared_ptr<Replayer::Feed> feed_;
  std::vector<Asked> asked_;
  std::uint64_t next_ = 0;
};

std::string store_text(const std::map<std::string, std::int32_t>& store) {
  std::string text;
  // The map is sorted by key, so equal stores give equal texts: {a: 1, b: 2} becomes "a=1 b=2".
  for (auto& [key, value] : store) text += (text.empty() ? "" : " ") + key + "=" + std::to_string(value);
  return text.empty() ? "(empty)" : text;
}

}  // namespace

Replayer::Replayer(iron::Runtime& runtime, ScriptConsole& console, const Recording& recording, std::ostream& out)
    : runtime_(runtime), console_(console), recording_(recording), out_(out), feed_(std::make_shared<Feed>()) {
  iron::use_http_client(runtime, std::make_unique<ReplayedNetwork>(feed_));
  iron::picture_decoder(runtime).set_handover(feed_.get());
}

// The decoder holds only a raw pointer to the feed, while the network shares ownership and needs
// no undoing.
Replayer::~Replayer() { iron::picture_decoder(runtime_).set_handover(nullptr); }

// Entries ahead of a frame entry only prepare that frame or run a command; time passes at the
// frame entries. The first difference ends the replay, since what follows it would no longer
// compare.
int Replayer::play(std::ostream& err, const std::function<void(double)>& paced) {
  // Raised at each frame entry, so trouble in a command ahead of the first frame is reported as
  // frame 0.
  long frame = 0;
  const auto diverged = [&](const std::string& how) {
    // Puts the game's output so far ahead of the error when both go to one terminal.
    out_.flush();
    err << "replay: frame " << frame << ": the game took another course: " << how << '\n';
    return 1;
  };
  const iron::KeyBindings keys(runtime_.config().settings);
  // Stands in until the first recorded screen replaces it.
  iron::UiScreen screen = iron::ui_screen(int(iron::kReferenceWidth), int(iron::kReferenceHeight));
  std::size_t ads_seen = 0;
  std::optional<Autopilot> pilot;
  const auto& entries = recording_.entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const RecordedEntry& e = *it;
    switch (e.kind) {
      case Kind::kInput: console_.ui_input().take(runtime_.scene(), keys, screen, e.input); break;
      case Kind::kScreen: screen = e.screen; break;
      case Kind::kHttp: feed_->answers.push_back(&e); break;
      case Kind::kPicture: feed_->pictures.insert(e.number); break;
      case Kind::kReachable: feed_->reachable = e.reachable; break;
      case Kind::kAd: feed_->ads.push_back(e.text); break;
      case Kind::kCommand:
        try {
          console_.execute(e.text);
        } catch (const CommandError& error) {
          return diverged("`" + e.text + "` failed: " + error.what());
        } catch (const iron::SceneError& error) {
          return diverged("`" + e.text + "` failed: " + error.what());
        }
        break;
      // Takes the screen as it is at this point, so a screen entry has to come earlier to count.
      case Kind::kAutopilot: pilot.emplace(runtime_, console_.ui_input(), screen); break;
      case Kind::kAutopilotEnd:
        if (pilot) out_ << pilot->report() << '\n';
        pilot.reset();
        break;
      case Kind::kFrame: {
        ++frame;
        // Runs with the recorded frame time, not the time now passing, so the clock advances as it
        // did then.
        runtime_.run_frame(e.seconds);
        if (pilot) pilot->after_frame();
        if (!feed_->diverged.empty()) return diverged(feed_->diverged);
        // Whatever the frame left in the set was due but never asked for.
        if (!feed_->pictures.empty())
          return diverged("the game did not wait for picture " + std::to_string(*feed_->pictures.begin()));
        // Number, order and text of the reports must all agree.
        if (const auto ads = ad_reports_since(runtime_, ads_seen); ads != feed_->ads)
          return diverged("the ad networks reported " + std::to_string(ads.size()) + " events where " +
                          std::to_string(feed_->ads.size()) + " were recorded" +
                          (ads.empty() ? "" : " (first: " + ads.front() + ")"));
        feed_->ads.clear();
        out_.flush();
        // The game quit in its last recorded frame, or the one watching closed the window or
        // stopped the replay.
        if (iron::stop_signal() ||
            (runtime_.quit_requested() && std::any_of(it + 1, entries.end(), [](auto& next) { return next.kind == Kind::kFrame; })))
          return 0;
        // Called after the checks, so a frame that differed is not waited for.
        if (paced) paced(e.seconds);
        break;
      }
      case Kind::kEnd:
        // Reached only if the session wrote its end; a recording that broke off passes on its
        // frames alone.
        if (const auto store = runtime_.store().entries(); store != e.store)
          return diverged("it ended with the store " + store_text(store) + ", recorded " + store_text(e.store));
        break;
    }
  }
  out_.flush();
  return 0;
}

}  // namespace app
