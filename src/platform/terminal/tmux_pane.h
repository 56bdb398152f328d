// Where the program's tmux pane stands on the terminal that tmux runs in. An
// image passed through tmux goes to that terminal as it is, so it is placed
// at the pane's cells there, not at the pane's own top left.
#pragma once
#include <string_view>

// What tmux is asked: the pane's column and row in its window, the status
// line (on, off or a number of lines; top or bottom), and the window's and
// the client's sizes.
constexpr char TmuxPanePlaceFormat[] =
    "#{pane_left} #{pane_top} #{status} #{status-position} #{window_width} #{window_height} #{client_width} "
    "#{client_height}";

// The pane's top left on the outer terminal (0-based) from tmux's answer to
// TmuxPanePlaceFormat; false when the answer is not one, or when the window
// is larger than the client shows, so that tmux pans it by an amount it does
// not tell.
bool ReadTmuxPanePlace(std::string_view answer, int& column, int& row);

// Asks the tmux server the program runs under (TMUX and TMUX_PANE, as tmux
// sets them) with its own `tmux` command, for at most half a second; false
// when it cannot be asked or does not say.
bool AskTmuxPanePlace(int& column, int& row);
