// The program's own file properties that can't live in a stream go to the store.
#pragma once
#include "store/store.h"

namespace orv::app {

void install_custom_value_providers(const store::Store& store);

}  // namespace orv::app
