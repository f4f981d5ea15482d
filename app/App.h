#pragma once

#include <string>

#include "app/CommandLine.h"

namespace app {

/// The folder for the save file when --data-dir is not given: $XDG_DATA_HOME/velkoris, else
/// ~/.local/share/velkoris (where the window back end's preference path also points on Linux); empty
/// when neither names an absolute folder, and the game then saves nothing.
std::string DefaultDataDir();

/// Whether the window pauses when another window takes the focus. A counted run (--frames, a replay)
/// must come to its end, so it never does; minimising still pauses.
bool PausesOnFocusLoss(const Options& options);

/// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);

} // namespace app
