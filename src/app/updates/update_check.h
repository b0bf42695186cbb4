// What an update check believes: the announcement of a new version, proven
// by its minisign signature against the one built-in key before anything of
// it is read, the comparison of versions and the names an update's files
// take. No UI here; fetch_release blocks (call it on a worker).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "shell/web.h"
#include "sys/expected.h"

namespace orv::app {

inline constexpr size_t kAnnouncementLimit = 65536;
inline constexpr size_t kSignatureLimit = 4096;

// The announcement of a release.
struct Release {
  std::string version;
  std::string page;   // the release's web page ("See what's new")
  std::string notes;  // what is new, shown with the offer
  std::optional<shell::Package> installer;
  std::optional<shell::Package> portable;
  bool operator==(const Release&) const = default;
};

// Whether `candidate` is newer than `current`: the first three numbers
// compared (a leading "v" dropped, pieces cut at ".", "-" and "+", missing
// or unreadable ones 0); when those are equal, a fourth dot-separated number
// above the current one's makes it newer (1.0.7.1 after 1.0.7, never
// 1.0.7.0, 1.0.7-beta or 1.0.7+build).
bool is_newer_version(std::string_view current, std::string_view candidate);

// The release's version with every character dropped but ASCII letters,
// digits, "-" and "." (the only form that becomes part of a file name).
std::string version_for_file_name(std::string_view version);
// "OrvanelSetup-<version>.exe".
std::string installer_file_name(std::string_view version);

// Whether an answer is a web page rather than an announcement: its first
// 256 bytes, past byte-order marks and white space, begin with
// "<!doctype html" or "<html" in any case.
bool looks_like_web_page(std::string_view body);

// Why a signature wasn't accepted.
enum class SignatureFault {
  NotSigned,  // no minisign signature at all
  NotOurs,    // another key, the legacy kind, or it doesn't verify
};

// Verifies a minisign signature file over `data` exactly as given, against
// `public_key` (minisign's base64 form): the key ids must match, only the
// pre-hashed kind (Ed25519 over BLAKE2b-512 of the data) is accepted, and the
// trusted comment's global signature must verify too.
sys::Expected<void, SignatureFault> verify_minisign(std::string_view data, std::string_view signature,
                                                    std::string_view public_key);

// Reads a verified announcement: none when it isn't a release (bad JSON, no
// version) or a package it names is unsound (not https, over 512 MiB, a
// digest that isn't 64 hexadecimal digits).
std::optional<Release> parse_release(std::string_view body);

// The address announcements are fetched from: ORVANEL_UPDATES when it is set
// and not empty, else the build's (empty: nowhere to look).
std::string update_url();
// The key announcements must be signed with: the build's, or the one a test
// set (never read from the environment).
std::string update_public_key();

// Fetches the announcement and its signature (address + ".minisig"), proves
// and reads it; the failure's sentence in the user's language.
sys::Expected<Release, std::string> fetch_release(std::string_view address);

}  // namespace orv::app
