// The table of places filled in for this program: the places that live
// above the file-system library (shell places, servers, collections) join
// the local folders and archives it holds itself.
#pragma once

namespace orv::app {

// Installs the shell, server and collection places (once, at start).
void install_places();

}  // namespace orv::app
