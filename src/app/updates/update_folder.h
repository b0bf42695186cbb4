// Where an update's files go: beside the running program for a portable
// copy, in the user's private update folder for an installed one.
#pragma once
#include <optional>
#include <string>

#include "sys/expected.h"

namespace orv::app {

// "Orvanel\updates" in the local folder.
std::string update_folder();

// The update folder as a host path, made when missing (owner-only) and
// refused unless it is a real folder of this user that no one else may
// enter, and never one under the temporary folder, where any local user
// could have put it; the failure's sentence otherwise.
sys::Expected<std::string, std::string> private_update_folder();

}  // namespace orv::app
