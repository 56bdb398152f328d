// Recording and replaying the key journal at the keyboard's polls.
#include "platform/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "backend_registry.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/journal_format.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/status.h"

namespace {

using Clock = PacingClock;

// A line at least this often, so that a replay and a render know the pace
// between two inputs far apart.
constexpr uint64_t TickMs = 1000;
// A simulation at unlimited speed polls millions of times a second: the clock
// is looked at for the tick only every so many of its polls.
constexpr uint64_t TickLookPolls = 64;
// What the state line says while a journal is replayed.
constexpr const char* ReplayMark = "replay";
// Esc twice within this hands a replay over to the keyboard.
constexpr auto HandOverWithin = std::chrono::seconds(1);

uint64_t polls = 0;
void (*pollWatcher)(uint64_t poll) = nullptr;
// A failure to tell in the state line at the next poll: one met before there
// was a backend to show it.
std::string untoldNotice;

uint64_t MsSince(Clock::time_point start) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(PacingNow() - start).count();
  return elapsed > 0 ? uint64_t(elapsed) : 0;
}

// Tells the user at once; the terminal holds standard error back while it
// shows the screen, and prints it when it gives the terminal back.
void Tell(const std::string& text) { std::fprintf(stderr, "corvalen: %s\n", text.c_str()); }

// The whole of a regular file; false for anything else, without blocking on a
// FIFO or a device.
bool ReadRegularFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  bytes.clear();
  char chunk[64 * 1024];
  while (read) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      read = got == 0;
      break;
    }
    bytes.append(chunk, size_t(got));
  }
  close(fd);
  return read;
}

// ---- Recording ----

struct Recorder {
  bool active = false;
  int fd = -1;
  std::string path;
  Clock::time_point start;
  uint64_t lastSerial = 0;
  int lastSpeed = 0;
  uint64_t lastLineMs = 0;
};
Recorder recorder;

void CloseRecorder() {
  if (recorder.fd >= 0) close(recorder.fd);
  recorder = Recorder{};
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += size_t(wrote);
  }
  return true;
}

void Record(JournalEvent event) {
  if (!recorder.active) return;
  event.poll = polls;
  event.ms = std::max(MsSince(recorder.start), recorder.lastLineMs);
  recorder.lastLineMs = event.ms;
  // One write a line, at once: a run that is killed keeps every line before.
  if (WriteAll(recorder.fd, FormatJournalEvent(event))) return;
  const std::string reason = std::strerror(errno ? errno : EIO);
  Tell("the journal " + recorder.path + " could not be written (" + reason + "); the run goes on without it");
  ShowNotice("the journal " + recorder.path + " could not be written");
  CloseRecorder();
}

void RecordEnd() {
  JournalEvent end;
  end.kind = JournalKind::End;
  Record(end);
  CloseRecorder();
}

void RecordPoll() {
  if (IterationsPerSecond() != recorder.lastSpeed) {
    recorder.lastSpeed = IterationsPerSecond();
    JournalEvent speed;
    speed.kind = JournalKind::Speed;
    speed.speed = recorder.lastSpeed;
    Record(speed);
  } else if ((IterationsPerSecond() != 0 || !InGraphicsMode() || polls % TickLookPolls == 0) &&
             MsSince(recorder.start) >= recorder.lastLineMs + TickMs) {
    Record(JournalEvent{});
  }
}

void RecordFile(JournalKind kind, const std::string& fileName, bool named, const std::string& path) {
  JournalEvent event;
  event.kind = kind;
  event.name = fileName;
  event.named = named;
  event.readable = ReadRegularFile(path, event.bytes);
  Record(std::move(event));
}

// ---- Replaying ----

struct Player {
  bool active = false;
  bool done = false;
  std::vector<JournalEvent> events;
  size_t next = 0;
  std::string problem;
  // The recorded run's budget as a step, the step set for it, and how many
  // steps the user's Ctrl+F11 / Ctrl+F12 moved it, which scale the recorded
  // times too.
  int recordedStep = 0, appliedStep = 0, userSteps = 0;
  // The replay's clock: recorded ms at baseReal, running at `rate`.
  Clock::time_point baseReal;
  double baseMs = 0, rate = 1;
  bool escSeen = false;
  Clock::time_point escAt;
  std::string recordedFolder;
  std::string copies;  // the folder of the copies of the files the recorded run read
  std::string copy;
  int copyCount = 0;
};
Player player;

void RemoveCopy() {
  if (!player.copy.empty()) unlink(player.copy.c_str());
  player.copy.clear();
}

void RemoveCopies() {
  RemoveCopy();
  if (!player.copies.empty()) rmdir(player.copies.c_str());
  player.copies.clear();
}

void EndReplay(const std::string& problem) {
  if (!player.active) return;
  player.active = false;
  player.problem = problem;
  DivertDeliveries(nullptr);
  SetStatusMark(ReplayMark, false);
  ShowNotice(problem.empty() ? "the replay has ended: the keyboard takes over"
                             : "the replay stopped: the keyboard takes over");
  if (!problem.empty()) Tell("the replay stopped at " + problem + "; the keyboard takes over");
}

void Misfit(const JournalEvent& event, const std::string& what) {
  EndReplay("line " + std::to_string(event.line) + " of the journal: " + what);
}

void Finish() {
  player.done = true;
  EndReplay("");
}

// The event the replay gives next; null after the last.
const JournalEvent* NextEvent() {
  return player.next < player.events.size() ? &player.events[player.next] : nullptr;
}

// The next event is given: after the last the replay has ended.
void TakeEvent() {
  ++player.next;
  if (player.next == player.events.size()) Finish();
}

double ReplayClockMs(Clock::time_point now) {
  return player.baseMs +
         std::chrono::duration<double, std::milli>(now - player.baseReal).count() * player.rate;
}

// The user's speed keys: the budget moves off the recorded one by as many
// steps, and the recorded times pass twice as fast a step.
void FollowUserSpeed() {
  if (SpeedStep() == player.appliedStep) return;
  const Clock::time_point now = PacingNow();
  player.baseMs = ReplayClockMs(now);
  player.baseReal = now;
  player.userSteps += SpeedStep() - player.appliedStep;
  player.appliedStep = SpeedStep();
  player.rate = std::ldexp(1.0, player.userSteps);
}

// Waits, on a backend that runs in real time, until the replay's clock reaches
// the event's time: the recorded pace. Keys typed meanwhile go to
// TakeUserInput, and Esc twice ends the wait with the replay.
void WaitForRecordedTime(uint64_t ms) {
  Backend* backend = CurrentBackend();
  if (!backend || !backend->RunsInRealTime()) return;
  for (;;) {
    FollowUserSpeed();
    // Flat out beyond the top of the ladder: no wait at all.
    if (SpeedStep() == SpeedSteps() - 1 && player.userSteps > 0) return;
    const double left = (double(ms) - ReplayClockMs(PacingNow())) / player.rate;
    if (left <= 0 || !player.active) return;
    backend->WaitForInput(int(std::min(250.0, std::ceil(left))));
    ActOnTermination();
    PresentIfDue();
  }
}

void TakeUserInput(uint8_t code, bool extended) {
  if (extended || code != KeyEsc) return;
  const Clock::time_point now = PacingNow();
  if (player.escSeen && now - player.escAt <= HandOverWithin) {
    EndReplay("poll " + std::to_string(polls) + ", where Esc twice handed it over");
    return;
  }
  player.escSeen = true;
  player.escAt = now;
}

bool Inject(const JournalEvent& event) {
  switch (event.kind) {
    case JournalKind::Key: return PushKey(event.code);
    case JournalKind::ExtendedKey: return PushExtendedKey(event.code);
    case JournalKind::Mouse: return PushMouseEvent(event.mouse);
    default: return false;
  }
}

void ReplayPoll(bool readKey) {
  FollowUserSpeed();
  while (player.active && player.next < player.events.size()) {
    const JournalEvent& event = player.events[player.next];
    if (event.poll > polls) break;
    if (event.kind == JournalKind::File || event.kind == JournalKind::Wait) {
      // Taken after its poll, so it is due once the program has gone past it.
      if (event.poll < polls)
        Misfit(event, event.kind == JournalKind::File ? "the program went on without loading " + event.name
                                                      : "the program went on without a step that waited");
      break;
    }
    if (event.poll < polls) {
      Misfit(event, "a key at poll " + std::to_string(event.poll) + ", which the program has passed");
      return;
    }
    if (event.kind == JournalKind::Speed) {
      player.recordedStep = SpeedStepOf(event.speed);
      SetSpeedStep(player.recordedStep + player.userSteps);
      player.appliedStep = SpeedStep();
    } else if (event.kind == JournalKind::Tick) {
      WaitForRecordedTime(event.ms);
    } else if (IsJournalInput(event.kind)) {
      if (KeyBuffered()) {
        Misfit(event, "the program has not taken the key before it at poll " + std::to_string(polls));
        return;
      }
      // As a ReadKey on an empty buffer shows the screen before it waits.
      if (readKey) PresentNow();
      WaitForRecordedTime(event.ms);
      if (!player.active) return;
      if (!Inject(event)) {
        Misfit(event, "the program does not read this event at poll " + std::to_string(polls));
        return;
      }
    }
    ++player.next;
  }
  if (!player.active) return;
  const bool ended = player.next == player.events.size();
  // The recorded run had its key at this poll, or it ended while it waited.
  if (readKey && !KeyBuffered() && !ended) {
    Misfit(player.events[player.next],
           "the program waits for a key at poll " + std::to_string(polls) + ", before this line");
    return;
  }
  if (ended) Finish();
}

std::string CopyForReplay(const JournalEvent& event) {
  RemoveCopy();
  if (player.copies.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvalen-replay-XXXXXX";
    if (!mkdtemp(pattern.data())) return event.name;
    player.copies = pattern;
  }
  // A file the recorded run could not read is one that is not there.
  const std::string path =
      player.copies + "/" + (event.readable ? "file-" + std::to_string(++player.copyCount) : "missing");
  if (!event.readable) return path;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool written = fd >= 0 && WriteAll(fd, event.bytes);
  if (fd >= 0) close(fd);
  if (written) player.copy = path;
  else unlink(path.c_str());
  return path;
}

void RemoveCopiesAtExit() { RemoveCopies(); }

}  // namespace

bool StartRecordingJournal(const std::string& path, std::string& error) {
  CloseRecorder();
  untoldNotice.clear();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || !WriteAll(fd, std::string(JournalHeader) + "\n")) {
    error = "the journal " + path + " cannot be written: " + std::strerror(errno);
    if (fd >= 0) close(fd);
    // The caller prints the error before the screen is shown; the terminal
    // then holds standard error back until the end.
    untoldNotice = "the journal " + path + " cannot be written";
    return false;
  }
  recorder.active = true;
  recorder.fd = fd;
  recorder.path = path;
  recorder.start = PacingNow();
  recorder.lastSpeed = IterationsPerSecond();
  SetClosingHook(RecordEnd);
  SetIterationDueHook(JournalIterationDue);
  JournalEvent folder;
  folder.kind = JournalKind::Folder;
  std::error_code unknown;
  folder.name = std::filesystem::current_path(unknown).string();
  if (!unknown) Record(folder);
  return recorder.active;
}

void StopRecordingJournal() { CloseRecorder(); }
bool RecordingJournal() { return recorder.active; }

bool StartReplayingJournal(const std::string& path, std::string& error) {
  std::string text;
  std::vector<JournalEvent> events;
  if (!ReadRegularFile(path, text)) {
    error = path + ": the journal cannot be read: " + std::strerror(errno ? errno : EINVAL);
    return false;
  }
  if (!ParseJournal(text, events, error)) {
    error = path + ": " + error;
    return false;
  }
  RemoveCopies();
  player = Player{};
  player.events = std::move(events);
  player.active = true;
  player.recordedStep = player.appliedStep = SpeedStepOf(60);
  SetSpeedStep(player.recordedStep);
  player.baseReal = PacingNow();
  static bool removalSet = false;
  if (!removalSet) removalSet = std::atexit(RemoveCopiesAtExit) == 0;
  DivertDeliveries(TakeUserInput);
  SetIterationDueHook(JournalIterationDue);
  SetStatusMark(ReplayMark, true);
  return true;
}

bool ReplayingJournal() { return player.active; }
const std::string& JournalReplayProblem() { return player.problem; }
bool JournalReplayDone() { return player.done; }

void SetJournalPollWatcher(void (*watch)(uint64_t poll)) { pollWatcher = watch; }
uint64_t JournalPolls() { return polls; }

double RecordedMsAtPoll(uint64_t poll) {
  const std::vector<JournalEvent>& events = player.events;
  // The first event at or after the poll; the time at a poll is that of the
  // first event taken there, between two polls a share of the time between.
  const auto after = std::lower_bound(events.begin(), events.end(), poll,
                                      [](const JournalEvent& event, uint64_t p) { return event.poll < p; });
  if (after == events.end()) return events.empty() ? 0 : double(events.back().ms);
  if (after->poll == poll || after == events.begin()) return double(after->ms);
  const JournalEvent& before = *(after - 1);
  const double share = double(poll - before.poll) / double(after->poll - before.poll);
  return double(before.ms) + share * double(after->ms - before.ms);
}

uint64_t RecordedMsAtEnd() { return player.events.empty() ? 0 : player.events.back().ms; }
uint64_t RecordedPollAtEnd() { return player.events.empty() ? 0 : player.events.back().poll; }

bool ReplayedStartCatalogue(std::string& fileName, bool& named, std::string& path) {
  if (!player.active || player.next != 0 || player.events.empty()) return false;
  if (player.events[0].kind == JournalKind::Folder) {
    player.recordedFolder = player.events[0].name;
    player.next = 1;
  }
  const JournalEvent& catalogue = player.events[player.next];
  fileName = catalogue.name;
  named = catalogue.named;
  path = CopyForReplay(catalogue);
  TakeEvent();
  return true;
}

void NoteStartCatalogue(const std::string& fileName, bool named, const std::string& path) {
  if (recorder.active) RecordFile(JournalKind::Catalogue, fileName, named, path);
}

std::string JournalFileToRead(const std::string& fileName, const std::string& path) {
  std::string read = path;
  if (player.active) {
    const JournalEvent* event = NextEvent();
    if (event && event->kind == JournalKind::File && event->poll == polls && event->name == fileName) {
      read = CopyForReplay(*event);
      TakeEvent();
    } else if (event) {
      Misfit(*event, "the program loads " + fileName + " after poll " + std::to_string(polls) + " instead");
    } else {
      Finish();
    }
  }
  if (recorder.active) RecordFile(JournalKind::File, fileName, false, read);
  return read;
}

bool JournalIterationDue(bool paced) {
  if (player.active) {
    // The recorded run's answer: false where it waited, true everywhere else.
    const JournalEvent* event = NextEvent();
    paced = !(event && event->kind == JournalKind::Wait && event->poll == polls);
    if (!paced) TakeEvent();
  }
  if (recorder.active && !paced) {
    JournalEvent wait;
    wait.kind = JournalKind::Wait;
    Record(wait);
  }
  return paced;
}

std::string JournalFolder() { return player.active ? player.recordedFolder : std::string(); }

void JournalPoll(bool readKey) {
  ++polls;
  if (!untoldNotice.empty()) {
    ShowNotice(untoldNotice);
    untoldNotice.clear();
  }
  if (pollWatcher) pollWatcher(polls);
  if (player.active) ReplayPoll(readKey);
  if (recorder.active) RecordPoll();
}

void JournalInputSeen() {
  if (!recorder.active) return;
  TypedInput input;
  if (!NextTypedInput(input) || input.serial <= recorder.lastSerial) return;
  recorder.lastSerial = input.serial;
  JournalEvent event;
  event.kind = input.isMouse    ? JournalKind::Mouse
               : input.extended ? JournalKind::ExtendedKey
                                : JournalKind::Key;
  event.code = input.code;
  event.mouse = input.mouse;
  Record(event);
}

void ResetJournal() {
  CloseRecorder();
  SetIterationDueHook(nullptr);
  SetStatusMark(ReplayMark, false);
  DivertDeliveries(nullptr);
  RemoveCopies();
  player = Player{};
  polls = 0;
  pollWatcher = nullptr;
  untoldNotice.clear();
}
