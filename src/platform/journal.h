// The key journal: a run written down as it goes (the catalogue it began with,
// every key and mouse event with the poll at which the program took it, the
// files the user had loaded), so that it can be replayed to the same screens
// and the same saved files on any backend and any machine. The program's only
// inputs are those, dt being typed; the journal's format is journal_format.h.
//
// The poll is the count of KeyPressed and ReadKey calls since the start. An
// input is written down at the first poll that saw it at the head of the
// buffer, and a replay puts it there at that poll: the program then sees what
// it saw, poll for poll, whatever the backend and however fast it runs.
#pragma once
#include <cstdint>
#include <string>

// Starts writing the journal; false, with the reason, when it cannot be
// created. Every event is written out as it happens, so a killed run keeps
// what was done. A write that fails stops the journal and says so at once.
bool StartRecordingJournal(const std::string& path, std::string& error);
// Stops writing (the page's Record control): the file holds the run so far.
void StopRecordingJournal();
bool RecordingJournal();

// Reads and checks a journal and replays it from the program's first poll;
// false, with the journal's name and "line N: what", when it does not fit.
// Keys the user types meanwhile are not mixed in: Esc twice within a second
// hands over at once. At the journal's end the keyboard takes over.
bool StartReplayingJournal(const std::string& path, std::string& error);
bool ReplayingJournal();
// Why the replay stopped before its end (the program did not do what the
// recorded run did, or the user handed over); empty when it did not.
const std::string& JournalReplayProblem();
// After the last event: a headless replay (a render, a test) has nothing
// more to read then.
bool JournalReplayDone();

// For whoever follows a replay poll by poll (the renderer, the tests): called
// at the start of every poll, with its number, before anything of it is done.
void SetJournalPollWatcher(void (*watch)(uint64_t poll));
uint64_t JournalPolls();
// The time of a poll in the run being replayed, in ms since its start: the
// journal's times, and between two of them a share by polls.
double RecordedMsAtPoll(uint64_t poll);
// The time and the poll of the journal's last event.
uint64_t RecordedMsAtEnd();
uint64_t RecordedPollAtEnd();

// The catalogue a replay begins with, in place of the one the command line
// names: its name in the recorded run, whether the user named it, and where
// its recorded bytes are now. False when no journal is replayed.
bool ReplayedStartCatalogue(std::string& fileName, bool& named, std::string& path);
// The catalogue the run began with, read from `path`, for the journal.
void NoteStartCatalogue(const std::string& fileName, bool named, const std::string& path);
// Where to read a file the user named: in a replay, a copy of what the
// recorded run read; else `path` itself, whose bytes the journal keeps.
std::string JournalFileToRead(const std::string& fileName, const std::string& path);

// The current directory of the run being replayed; empty when none is.
std::string JournalFolder();

// Pacing's answer whether the animation's next step may run, which depends on
// the clock: written down where it is false, and given back from the journal
// in a replay (pacing.h's hook).
bool JournalIterationDue(bool paced);

// For the keyboard (keyboard.cpp): the start of a poll, and an input the
// program sees (KeyPressed found it, or ReadKey is about to take it).
void JournalPoll(bool readKey);
void JournalInputSeen();
// Forgets every journal: none recorded or replayed, the poll count 0.
void ResetJournal();
