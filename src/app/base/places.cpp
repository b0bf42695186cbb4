/*
 * Registers the shell, server and collection places, one after the other, in that order.
 */
#include "app/base/places.h"

#include "store/collections.h"
#include "remote/server_place.h"
#include "shell/shell_folders.h"

namespace orv::app {

void install_places() {
  shell::install_shell_place();
  remote::install_server_place();
  store::install_collection_place();
}

}  // namespace orv::app
