/*
 * Decides whether an announced release can be believed and whether it is newer than this one.
 * fetch_release gets the announcement, turns away web pages, gets the signature, has
 * verify_minisign prove the bytes as received and only then lets parse_release read them.
 * Comparing versions is separate and works on text alone. The state kept here is a test's key,
 * behind a mutex, and libsodium's functions, loaded once at first use; base64_bytes relies on that
 * load having succeeded.
 */
#include "app/updates/update_check.h"

#include <sodium.h>

#include <array>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/base/test_hooks.h"
#include "app/base/version.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/environment.h"
#include "sys/shared_library.h"

namespace orv::app {
namespace {

// Guards g_test_key, since a check runs on a worker while a test may set the key from another
// thread.
std::mutex g_test_key_mutex;
std::optional<std::string> g_test_key;

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A piece of a version as a number; anything else (empty, letters, too large) is 0.
uint64_t version_number(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (!all_digits(piece)) return 0;
  uint64_t v = 0;
  for (char c : piece) {
    const uint64_t digit = uint64_t(c - '0');
    // Tested before multiplying, so v never wraps: at v = 1844674407370955161 a 5 still fits
    // (UINT64_MAX exactly), while a 6 makes the whole piece 0.
    if (v > (UINT64_MAX - digit) / 10) return 0;
    v = v * 10 + digit;
  }
  return v;
}

// Drops repeated "v"s too: "vv1.2" becomes "1.2". A capital "V" stays, so the first piece of
// "V1.2" isn't a number and counts as 0.
std::string_view bare_version(std::string_view text) {
  text = core::trim_white(text);
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  return text;
}

// Cuts at any one of the separator characters and keeps empty pieces: "1..2" gives "1", "" and
// "2". Even an empty text gives one piece, so the result is never empty. The pieces are views into
// `text`, which must outlive them.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find_first_of(separators, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

// A word takes up a place like a number does: "1.0-beta.3" is cut into 1, 0, beta and 3 and gives
// {1, 0, 0}, the 3 being past the third place.
std::array<uint64_t, 3> first_three(std::string_view text) {
  std::array<uint64_t, 3> numbers{};
  const auto pieces = split_at(text, ".-+");
  for (size_t i = 0; i < 3 && i < pieces.size(); ++i) numbers[i] = version_number(pieces[i]);
  return numbers;
}

// The fourth number of a plain "N.N.N.N" version, else 0.
uint64_t fourth_number(std::string_view text) {
  // Cut at dots alone, so a suffix stays attached to its number: in "1.0.7-beta.2" the third piece
  // is "7-beta" and the answer is 0, not 2. Pieces after the fourth are ignored.
  const auto pieces = split_at(text, ".");
  if (pieces.size() < 4) return 0;
  for (size_t i = 0; i < 4; ++i)
    if (!all_digits(pieces[i])) return 0;
  return version_number(pieces[3]);
}

// libsodium, loaded at the first check of a signature rather than at every
// start; none when it can't be loaded or set up.
struct Sodium {
  decltype(&::sodium_base642bin) base642bin = nullptr;
  decltype(&::crypto_generichash) generichash = nullptr;
  decltype(&::crypto_sign_verify_detached) sign_verify_detached = nullptr;
};

// The static is set up once even when two threads arrive together. A failure is kept as well:
// later calls get null without another attempt to load.
const Sodium* sodium() {
  static const std::optional<Sodium> loaded = []() -> std::optional<Sodium> {
    std::string failure;
    void* library = sys::load_shared_library("libsodium.so.23", &failure);
    Sodium s;
    decltype(&::sodium_init) init = nullptr;
    sys::take_library_function(library, init, "sodium_init", failure);
    sys::take_library_function(library, s.base642bin, "sodium_base642bin", failure);
    sys::take_library_function(library, s.generichash, "crypto_generichash", failure);
    sys::take_library_function(library, s.sign_verify_detached, "crypto_sign_verify_detached", failure);
    // The failure text is tested first because init is still null when it wasn't found.
    // sodium_init must succeed before the other functions are used; it returns 1 when the library
    // was already set up, so only a negative result is a failure.
    if (!failure.empty() || init() < 0) return std::nullopt;
    return s;
  }();
  return loaded ? &*loaded : nullptr;
}

// Call only after sodium() has given a library, as the pointer isn't checked here. Decoded bytes
// are fewer than their base64 characters, so text.size() is room enough, and `len` then cuts the
// string to its real length. Without an end pointer libsodium refuses anything left over after the
// base64.
std::optional<std::string> base64_bytes(std::string_view text) {
  std::string out(text.size(), '\0');
  size_t len = 0;
  if (sodium()->base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                           &len, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(len);
  return out;
}

// Removes nothing but the carriage return: other white space at the end of the trusted comment is
// part of what the global signature covers.
std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string tr_text(const char* text) { return std::string(i18n::tr(text)); }

bool is_hex_digest(std::string_view s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// A package of the announcement, when it is sound.
std::optional<shell::Package> read_package(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  const auto url = j.find("url");
  const auto size = j.find("size");
  const auto digest = j.find("sha256");
  // Each type is tested before its get, which would throw otherwise. is_number_unsigned turns away
  // negative and fractional sizes, so the size can't wrap when it is read as uint64_t.
  if (url == j.end() || !url->is_string() || size == j.end() || !size->is_number_unsigned() || digest == j.end() ||
      !digest->is_string())
    return std::nullopt;
  shell::Package p{url->get<std::string>(), size->get<uint64_t>(), digest->get<std::string>()};
  if (!p.url.starts_with("https://") || !shell::crack_web_address(p.url)) return std::nullopt;
  if (p.size > shell::kMaxPackageSize || !is_hex_digest(p.sha256)) return std::nullopt;
  return p;
}

}  // namespace

bool is_newer_version(std::string_view current, std::string_view candidate) {
  current = bare_version(current);
  candidate = bare_version(candidate);
  const auto a = first_three(current);
  const auto b = first_three(candidate);
  // Arrays compare from the first number on, as numbers and not as text: 1.10.0 is above 1.9.9
  // because 10 > 9 settles it.
  if (a != b) return b > a;
  return fourth_number(candidate) > fourth_number(current);
}

std::string version_for_file_name(std::string_view version) {
  std::string out;
  // Slashes go, so the name can't lead to another folder: "1.2/../x" becomes "1.2..x". A version
  // with no accepted character gives an empty text.
  for (char c : version)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.')
      out += c;
  return out;
}

std::string installer_file_name(std::string_view version) {
  return "OrvanelSetup-" + version_for_file_name(version) + ".exe";
}

bool looks_like_web_page(std::string_view body) {
  std::string_view head = body.substr(0, 256);
  while (true) {
    if (head.starts_with("\xEF\xBB\xBF"))
      head.remove_prefix(3);
    else if (!head.empty() && (head.front() == ' ' || (head.front() >= '\t' && head.front() <= '\r')))
      head.remove_prefix(1);
    else
      break;
  }
  // "<!doctype html", the longer of the two beginnings, has 14 characters. A shorter body simply
  // gives a shorter text that doesn't match.
  std::string lower(head.substr(0, 14));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return lower.starts_with("<!doctype html") || lower.starts_with("<html");
}

sys::Expected<void, SignatureFault> verify_minisign(std::string_view data, std::string_view signature,
                                                    std::string_view public_key) {
  const Sodium* lib = sodium();
  // Without libsodium nothing can be proven, so the announcement is refused. This return also lets
  // base64_bytes use the library unchecked below.
  if (!lib) return std::unexpected(SignatureFault::NotOurs);
  // untrusted comment, signature, trusted comment, global signature.
  const auto lines = split_at(signature, "\n");
  // A file ending in a newline gives a fifth, empty piece, so more than four are accepted and the
  // rest is ignored.
  if (lines.size() < 4) return std::unexpected(SignatureFault::NotSigned);
  constexpr std::string_view kUntrusted = "untrusted comment: ";
  constexpr std::string_view kTrusted = "trusted comment: ";
  const std::string_view comment = without_cr(lines[0]);
  // The base64 lines are trimmed because the decoder is given no characters to skip and would
  // refuse a stray space or carriage return.
  const std::string_view sig_line = core::trim_white(lines[1]);
  const std::string_view trusted_line = without_cr(lines[2]);
  const std::string_view global_line = core::trim_white(lines[3]);
  if (!comment.starts_with(kUntrusted) || !trusted_line.starts_with(kTrusted))
    return std::unexpected(SignatureFault::NotSigned);
  const auto sig = base64_bytes(sig_line);
  const auto global = base64_bytes(global_line);
  // Two letters for the kind, eight bytes of key id and the signature make 2 + 8 + 64 = 74 bytes;
  // the global line is a bare 64-byte signature. The substr calls and pointers below count on
  // these lengths.
  if (!sig || sig->size() != 2 + 8 + crypto_sign_BYTES || !global || global->size() != crypto_sign_BYTES)
    return std::unexpected(SignatureFault::NotSigned);

  const auto key = base64_bytes(core::trim_white(public_key));
  // Laid out like the signature, with a 32-byte key: 42 bytes in all. The key is marked "Ed" even
  // though the signatures accepted below are marked "ED", so the case matters in both tests.
  if (!key || key->size() != 2 + 8 + crypto_sign_PUBLICKEYBYTES || key->substr(0, 2) != "Ed")
    return std::unexpected(SignatureFault::NotOurs);
  // Only the pre-hashed kind: the legacy one signs the whole data as it is.
  if (sig->substr(0, 2) != "ED" || sig->substr(2, 8) != key->substr(2, 8))
    return std::unexpected(SignatureFault::NotOurs);
  const auto* pk = reinterpret_cast<const unsigned char*>(key->data() + 10);
  const auto* sig_bytes = reinterpret_cast<const unsigned char*>(sig->data() + 10);

  // The signature is over this 64-byte hash. The length is part of BLAKE2b itself: asking for
  // fewer bytes gives another hash, not the start of this one, and nothing would verify.
  unsigned char hash[crypto_generichash_BYTES_MAX];
  lib->generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
  if (lib->sign_verify_detached(sig_bytes, hash, sizeof hash, pk) != 0)
    return std::unexpected(SignatureFault::NotOurs);

  const std::string_view trusted = trusted_line.substr(kTrusted.size());
  // What the global signature covers: the 64 signature bytes without the kind and key id, then the
  // trusted comment without its prefix. This ties the comment to this one signature.
  std::string signed_comment(reinterpret_cast<const char*>(sig_bytes), crypto_sign_BYTES);
  signed_comment.append(trusted);
  if (lib->sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                               reinterpret_cast<const unsigned char*>(signed_comment.data()), signed_comment.size(),
                               pk) != 0)
    return std::unexpected(SignatureFault::NotOurs);
  return {};
}

std::optional<Release> parse_release(std::string_view body) {
  nlohmann::json j;
  // Only the parsing needs the try: further down each value's type is tested before it is
  // converted.
  try {
    j = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (!j.is_object()) return std::nullopt;
  Release r;
  const auto version = j.find("version");
  if (version == j.end() || !version->is_string()) return std::nullopt;
  r.version = std::string(core::trim_white(version->get<std::string>()));
  if (r.version.empty()) return std::nullopt;
  for (auto [key, field] : {std::pair{"page", &r.page}, std::pair{"notes", &r.notes}}) {
    const auto it = j.find(key);
    // A missing field and a null one both leave the text empty; a value of another type spoils the
    // whole release.
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string()) return std::nullopt;
    *field = it->get<std::string>();
  }
  for (auto [key, field] : {std::pair{"installer", &r.installer}, std::pair{"portable", &r.portable}}) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) continue;
    *field = read_package(*it);
    // A package that is named but unsound drops the release, rather than passing it on as one that
    // has no such package.
    if (!*field) return std::nullopt;
  }
  return r;
}

std::string update_url() {
  if (auto env = sys::env_nonempty("ORVANEL_UPDATES")) return *env;
  return std::string(built_in_update_address());
}

std::string update_public_key() {
  std::lock_guard lock(g_test_key_mutex);
  // Copied while the lock is held, so setting another key later doesn't change the one a running
  // check uses.
  if (g_test_key) return *g_test_key;
  return std::string(built_in_update_key());
}

void set_update_key_for_testing(std::optional<std::string> key) {
  std::lock_guard lock(g_test_key_mutex);
  g_test_key = std::move(key);
}

sys::Expected<Release, std::string> fetch_release(std::string_view address) {
  auto body = shell::http_get(address, kAnnouncementLimit);
  if (!body) return std::unexpected(body.error());
  // Asked before the signature is fetched, so a network's login page is reported as a web page and
  // not as an unsigned announcement.
  if (looks_like_web_page(*body))
    return std::unexpected(tr_text(ORV_N("The update server sent a web page instead of the announcement")));
  auto signature = shell::http_get(std::string(address) + ".minisig", kSignatureLimit);
  if (!signature) return std::unexpected(tr_text(ORV_N("The announcement isn't signed")));
  if (auto verified = verify_minisign(*body, *signature, update_public_key()); !verified)
    return std::unexpected(verified.error() == SignatureFault::NotSigned
                               ? tr_text(ORV_N("The announcement isn't signed"))
                               : tr_text(ORV_N("The announcement's signature isn't Orvanel's")));
  // Reads the same bytes that were just verified; fetching them again could bring others.
  auto release = parse_release(*body);
  if (!release) return std::unexpected(tr_text(ORV_N("The announcement couldn't be read")));
  return *release;
}

}  // namespace orv::app
