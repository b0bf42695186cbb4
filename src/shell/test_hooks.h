// What the tests of shell and of the libraries above call that the program
// itself never does: the one surface of the library that tests alone use
// (scripts/unused-functions takes what is declared here for test hooks). It
// includes nothing of the library, so that any of its files may include it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"
#include "sys/expected.h"

namespace orv::shell {

enum class Blake3Lanes;
struct LocalDateTime;
struct PathRequest;
struct PropertyEdit;
struct ShellNewEntry;

// write_shell_properties_in (shell/propstore.h) by the item's path: its
// folder is opened and the item reached by its name there.
sys::Expected<void, std::string> write_shell_properties(std::string_view path, const std::vector<PropertyEdit>& edits);

// Once on the UI thread, after the application object exists: the desktop
// clipboard and drag and drop work from then on. ERROR_NOT_SUPPORTED when there
// is no GUI application on this thread. The program's own windows need no call.
sys::Status ole_init();

// Whether this processor runs the lanes; makes every hasher use them (false,
// and no change, where the processor can't run them); reset goes back to the
// widest.
bool blake3_lanes_run(Blake3Lanes lanes);
bool set_blake3_lanes_for_testing(Blake3Lanes lanes);
void reset_blake3_lanes_for_testing();
// The time an answer of the search tool is waited for (30 s normally).
void set_everything_answer_timeout_for_testing(int ms);
// The time a question to the tool's window is waited for (2 s normally).
void set_everything_ask_timeout_for_testing(int ms);
// Replaces the desktop's type names on this thread (tests count the
// questions); none restores the MIME database.
using TypeNameSource = std::function<std::optional<std::string>(std::string_view made_up_name, bool is_folder)>;
void set_type_name_source_for_testing(TypeNameSource source);
// Certificates (a PEM file, host path) trusted in addition to the system's,
// for tests that run their own server. Never read from the environment.
void set_extra_trusted_certificates_for_testing(std::optional<std::string> pem_file);
// The display connection's descriptor of the global hotkeys, for waiting on
// their events, or -1 (none, or the toolkit's connection, whose events come
// with the toolkit's).
int hotkey_connection_fd();
// Releases this thread's hotkeys and forgets its display connection, as if
// none had been registered.
void forget_hotkeys_for_testing();
// Installs a file dialog drawn with widgets (the program links none), asked
// before the desktop's while `available` says a widget application runs.
using PathChooser = std::function<std::optional<std::string>(const PathRequest&)>;
void set_widget_path_chooser(std::function<bool()> available, PathChooser chooser);
// The list of the "New" menu read afresh from the registry and the
// environment (the program reads the registered types once a run).
std::vector<ShellNewEntry> build_shell_new_entries();
// The time of local fields; nothing when they aren't a date, or the local
// time doesn't exist here.
std::optional<int64_t> local_date_time_to_ms(const LocalDateTime& t);

}  // namespace orv::shell
