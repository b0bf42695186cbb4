#include "app/own_values.h"

#include "jobs/metadata_stream.h"

namespace orv::app {

void install_custom_value_providers(const store::Store& store) {
  jobs::set_own_values_fallback(jobs::store_own_values_fallback(store));
}

}  // namespace orv::app
