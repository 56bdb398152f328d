// What the user is told beside the emulated screen, never on it: a notice for
// a few seconds ("saved corvalen-001.png"), what the program is busy with
// ("loading 45 %"), the speed and the pause of an animation, and lasting marks
// ("recording"). Every backend shows the same state line: in its title, and
// where it has room beside the picture (a terminal's row below the page, the
// margin of a full-screen window, the page's status line). The core tells the
// backend when the line may have changed (Backend::StatusChanged).
#pragma once
#include <chrono>
#include <string>
#include <string_view>

// How long a notice stays.
constexpr std::chrono::milliseconds NoticeTime{3000};

// Shows text in place of the activity, the speed and the pause for NoticeTime,
// counted from the platform's next look at its clock (the wait it is in).
void ShowNotice(std::string_view text);
// The notice on show; empty when none is, or its time is up.
const std::string& CurrentNotice();

// What the program is busy with for a while; empty when nothing.
void SetStatusActivity(std::string_view activity);

// A mark that stays on the line while it is set, after everything else
// ("recording" while an animation is recorded). Marks show in the order they
// were first set; setting one that is set, or clearing one that is not, does
// nothing.
void SetStatusMark(std::string_view mark, bool on);

// The state line: the notice, else the activity, else in graphics mode the
// speed that Ctrl+F11 and Ctrl+F12 change and whether the run is paused; then
// the marks, all joined by " - ". Empty when there is nothing to say (text
// mode at rest). Without the speed for a backend whose own control shows it
// (the page's Slower/Faster buttons).
std::string StatusLine(bool withSpeed = true);
// The program's name, then " - " and the state line when there is one.
std::string TitleText();

// For the core's waits, on the pacing clock: starts a new notice's time and
// ends it once it is up (telling the backend), and says how long a wait may
// last before the notice must go (timeoutMs when no notice is counting down).
void TickStatus(std::chrono::steady_clock::time_point now);
int StatusWaitMs(std::chrono::steady_clock::time_point now, int timeoutMs);
