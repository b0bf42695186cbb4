// The program's start and end: the command line, the database and its
// maintenance, the hand-over to a running copy, the first window, the event
// loop and the exit step.
#pragma once
#include <cstdint>
#include <string>

namespace orv::app {

// Runs the program; its exit code.
int run_program(int argc, char** argv);

// Chooses how windows draw (ORVANEL_RENDERER, the toolkit's variables, the
// graphics device); before the application object is made. True when they
// draw in software.
bool select_renderer();

}  // namespace orv::app
