// The seam between the emulated console and what shows it. A backend presents
// the console's state (text page or framebuffer), delivers keys into the
// keyboard buffer (DeliverKey / DeliverExtendedKey) and plays tones. Pacing,
// the key buffer and all console rules live in the core, once.
#pragma once
#include <cstdint>
#include <string>

class Backend {
 public:
  virtual ~Backend() = default;
  // Show the current screen (text page with cursor, or framebuffer). The core
  // calls it when the console changed and a frame is due.
  virtual void Present() = 0;
  // Wait until input arrives or timeoutMs passes (0: just collect what is there),
  // and deliver what arrived to the keyboard buffer.
  virtual void WaitForInput(int timeoutMs) = 0;
  virtual void StartTone(unsigned frequencyHz) { (void)frequencyHz; }
  virtual void StopTone() {}
  // Lets the speaker's state (a tone, or silence between tones) last ms: real
  // backends sleep; the headless backend only records the time.
  virtual void HoldSound(unsigned ms);
  // Graphics mode was entered, set to another mode, or left.
  virtual void ModeChanged() {}
  // The iteration budget changed (Ctrl+F11 / Ctrl+F12); 0 means unlimited.
  virtual void SpeedChanged(int iterationsPerSecond) { (void)iterationsPerSecond; }
  // The state line (status.h) may have changed: the speed, the pause, a
  // notice, the activity, a mark or the mode. A backend shows it now.
  virtual void StatusChanged() {}
  // Whether the program runs in real time on this backend: graphics-mode
  // iterations paced to the budget, idle polls waiting a moment, the page
  // compared for writes no generation saw. The headless backend runs as fast
  // as it can.
  virtual bool RunsInRealTime() const { return true; }
  // At most how many presents a second the backend wants (0: every present,
  // unclocked).
  virtual int MaxPresentsPerSecond() const { return 60; }
  // Whether the backend shows graphics-mode texts as characters and so wants
  // the core to keep the list of texts drawn (DrawnTexts). Keeping it costs
  // every OutTextXY and every Bar, so a backend that shows only pixels says no.
  virtual bool WantsDrawnTexts() const { return false; }
  // Files the user names live in the current directory, where the program
  // finds and leaves them; a backend without one of the user's (a browser
  // tab) fetches a file before it is read and hands one on once written.
  virtual void FetchFile(const std::string& fileName) { (void)fileName; }
  virtual void FileWritten(const std::string& fileName) { (void)fileName; }
  // A backend that keeps the catalogue where the user can pass it on (the
  // page's address) gets it as a body file after every load, edit and save,
  // and may have been opened with one in place of the default (its name in
  // the current directory; empty for none).
  virtual bool SharesCatalogue() const { return false; }
  virtual void CatalogueShared(const std::string& path) { (void)path; }
  virtual std::string OfferedCatalogue() { return {}; }
  // Give the terminal or the window back before the program ends.
  virtual void Shutdown() {}
};

// The backend in use; the core starts with none (nothing is shown, ReadKey on
// an empty buffer then ends the program).
void SetBackend(Backend* backend);
Backend* CurrentBackend();

// Called by a backend on Ctrl+F11 (slower = true) or Ctrl+F12: these keys
// change the pacing budget and never reach the program.
void ChangeSpeed(bool slower);
int IterationsPerSecond();  // 0 = unlimited
// The budget as a step of that ladder, slowest 0, unlimited SpeedSteps() - 1:
// a replay keeps the recorded run's budgets and the user's steps apart.
int SpeedSteps();
int SpeedStep();
void SetSpeedStep(int step);  // clamped to the ladder
// The step of a budget, or -1 when the ladder has no such budget.
int SpeedStepOf(int iterationsPerSecond);

// The program tells the platform that its animation stands still (or moves
// again), so that the state line beside the speed says so. Off at start-up.
void SetRunPaused(bool paused);
bool RunPaused();

// A backend that learned the program must end (window closed, SIGTERM, SIGHUP,
// SIGINT) calls this; the core ends the program at its next wait or poll,
// tidily, with exit status 0.
void RequestTermination();
// What the core runs then: the program's own tidy ending (it must not return;
// it ends with ClosePlatform and exit status 0). Without one the core gives the
// screen back and exits with status 0 itself.
void SetTerminationHandler(void (*handler)());

// Gives the terminal or the window back (the backend's Shutdown, which also
// prints what was held back from standard error while the screen was taken)
// and leaves the core with no backend. The core does it itself, so a program
// that only ever runs headless links no real backend.
void ClosePlatform();
