/*
 * Reads a location's text into a kind and a few offsets, and builds new locations from parts
 * already known. Parsing tests the prefixes first and asks the archive finder last; the item and
 * same-archive paths skip that search and reuse the offsets of the location they start from. A
 * server's address is parsed only when asked for, into a reference-counted block that copies share
 * and that is published atomically. The stack stores texts end to end with the offsets beside
 * them, and builds a fresh location for each one read, without the parsed address.
 */
#include "core/location.h"

#include <array>
#include <atomic>

#include "core/path.h"
#include "core/unicode.h"

namespace orv::core {
namespace {

constexpr std::array<std::string_view, 4> kServerSchemes{"ftp", "ftpes", "ftps", "sftp"};

// "+"? digits, 1..65535.
std::optional<uint16_t> parse_port(std::string_view s) {
  // The sign goes before the test for empty, so a lone "+" is refused like an empty port.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Tested after each digit, so value never passes 655359 and a long run of digits can't
    // overflow it.
    if (value > 65535) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<uint16_t>(value);
}

}  // namespace

std::optional<ServerAddress> parse_server_address(std::string_view text) {
  const size_t sep = text.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  ServerAddress out;
  for (std::string_view scheme : kServerSchemes)
    if (equals_ignore_ascii_case(text.substr(0, sep), scheme)) out.scheme = std::string(scheme);
  if (out.scheme.empty()) return std::nullopt;

  const std::string_view rest = text.substr(sep + 3);
  const size_t slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  // The path starts at the first slash after the scheme, so an '@' or ':' further on belongs to
  // the path and is never taken for a user or a port.
  std::string path = slash == std::string_view::npos ? std::string("/") : std::string(rest.substr(slash));

  std::string_view host_part = authority;
  // The last '@' ends the user part and the first ':' within it ends the name, so a password may
  // hold both: "u:p:q@r@host" gives user "u", password "p:q@r" and host "host".
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view user_part = authority.substr(0, at);
    host_part = authority.substr(at + 1);
    const size_t colon = user_part.find(':');
    out.user = std::string(user_part.substr(0, colon));
    if (colon != std::string_view::npos) out.password = std::string(user_part.substr(colon + 1));
  }

  if (!host_part.empty() && host_part.front() == '[') {
    const size_t close = host_part.find(']', 1);
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(host_part.substr(1, close - 1));
    if (out.host.empty()) return std::nullopt;
    if (close + 1 < host_part.size() && host_part[close + 1] == ':') {
      auto port = parse_port(host_part.substr(close + 2));
      if (!port) return std::nullopt;
      out.port = *port;
    }
  } else {
    if (const size_t colon = host_part.rfind(':'); colon != std::string_view::npos) {
      auto port = parse_port(host_part.substr(colon + 1));
      if (!port) return std::nullopt;
      out.port = *port;
      host_part = host_part.substr(0, colon);
    }
    if (host_part.empty()) return std::nullopt;
    out.host = std::string(host_part);
  }

  // A path of slashes alone shrinks to "/", never to nothing; "\pub\" becomes "/pub".
  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  out.path = std::move(path);
  return out;
}

std::string without_password(std::string_view text) {
  size_t scheme_end = text.find("://");
  if (!is_server_address(text) || scheme_end == std::string_view::npos) return std::string(text);
  size_t start = scheme_end + 3;
  size_t slash = text.find('/', start);
  std::string_view authority = text.substr(start, slash == std::string_view::npos ? text.npos : slash - start);
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(text);
  size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, start + colon));
  out += text.substr(start + at);
  return out;
}

// The count starts at 1 for the location that made the block. The address is const, so threads can
// read it without a lock once the block is published.
struct Location::SharedServer::Block {
  std::atomic<uint32_t> copies{1};
  const std::optional<ServerAddress> address;
};

Location::SharedServer::SharedServer(const SharedServer& other) noexcept
    : block_(other.block_.load(std::memory_order_acquire)) {
  // Relaxed is enough for the increment: other holds a count of its own, so the block can't be
  // freed meanwhile. The acquire load above makes an address published by another thread visible
  // here.
  if (Block* block = block_.load(std::memory_order_relaxed)) block->copies.fetch_add(1, std::memory_order_relaxed);
}

// A move is never made while another thread reads the location: no
// exchange is needed, and a listing's items move often.
Location::SharedServer::SharedServer(SharedServer&& other) noexcept
    : block_(other.block_.load(std::memory_order_relaxed)) {
  other.block_.store(nullptr, std::memory_order_relaxed);
}

// The parameter is already a copy or a moved value, so swapping pointers is the whole job: its
// destructor gives up the block held before, and self-assignment needs no test.
Location::SharedServer& Location::SharedServer::operator=(SharedServer other) noexcept {
  Block* mine = block_.load(std::memory_order_relaxed);
  block_.store(other.block_.load(std::memory_order_relaxed), std::memory_order_release);
  other.block_.store(mine, std::memory_order_relaxed);
  return *this;
}

Location::SharedServer::~SharedServer() {
  Block* block = block_.load(std::memory_order_relaxed);
  // fetch_sub returns the count before the subtraction, so 1 means this was the last holder. The
  // acquire-release order makes the other holders' reads finish before the delete.
  if (block && block->copies.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

// Once a block exists, text is no longer looked at, so it must be the text of the same location at
// every call. A failed parse is kept as well, as an empty optional, and isn't tried again. The
// reference returned lasts as long as some location holds the block.
const std::optional<ServerAddress>& Location::SharedServer::get(std::string_view text) const {
  Block* block = block_.load(std::memory_order_acquire);
  if (!block) {
    // Another thread may read the parts meanwhile: the first one kept is shared.
    Block* made = new Block{.address = parse_server_address(text)};
    // When another thread got there first, the failed exchange loads its pointer into block, and
    // the one made here is deleted.
    if (block_.compare_exchange_strong(block, made, std::memory_order_acq_rel, std::memory_order_acquire))
      block = made;
    else
      delete made;
  }
  return block->address;
}

const std::optional<ServerAddress>& Location::server() const {
  // Gives the other kinds something lasting to return a reference to.
  static const std::optional<ServerAddress> none;
  return kind_ == LocationKind::Server ? server_.get(text_) : none;
}

bool Location::operator==(const Location& other) const {
  // A server's parts are read from its text.
  return text_ == other.text_ && kind_ == other.kind_ && first_end_ == other.first_end_ &&
         second_start_ == other.second_start_;
}

Location Location::parse(std::string text, ArchiveFinder find_archive) {
  Location out;
  if (text.size() >= 2 && text.starts_with("::")) {
    out.kind_ = LocationKind::Shell;
  } else if (starts_with_ignore_ascii_case(text, kCollectionsRoot)) {
    out.kind_ = LocationKind::Collection;
  } else if (is_server_address(text)) {
    out.kind_ = LocationKind::Server;
  } else if (auto span = find_archive ? find_archive(text) : std::nullopt) {
    out.kind_ = LocationKind::Archive;
    out.first_end_ = uint32_t(span->archive_end);
    out.second_start_ = uint32_t(span->inner_start);
  }
  // Moved last, since the tests and the finder above still read the text.
  out.text_ = std::move(text);
  return out;
}

Location Location::item(std::string text, LocationKind kind) const {
  Location out;
  out.kind_ = kind;
  switch (kind) {
    case LocationKind::Local:
    case LocationKind::Shell:
    case LocationKind::Server:
    case LocationKind::Collection: break;
    case LocationKind::Archive:
      if (kind_ == LocationKind::Archive) {
        const std::string_view file = archive_file();
        // The character after the file name must be a backslash, or "C:\a.zipx" would count as
        // lying inside "C:\a.zip".
        if (text.starts_with(file) && (text.size() == file.size() || text[file.size()] == '\\'))
          return in_same_archive(std::move(text));
      }
      // An archive file listed in a folder (or in another archive's folder): that archive's root.
      out.first_end_ = out.second_start_ = uint32_t(text.size());
      break;
  }
  out.text_ = std::move(text);
  return out;
}

Location Location::collections() { return parse(std::string(kCollectionsRoot)); }

// The finished text goes through parse, so the kind comes from what was written: a scheme that
// parse doesn't know gives no server location.
Location Location::at_server(const ServerAddress& address) {
  std::string text = address.scheme + "://";
  if (!address.user.empty()) text += address.user + "@";
  // An IPv6 address is bracketed, so that its colons don't read as a port.
  text += address.host.find(':') == std::string::npos ? address.host : "[" + address.host + "]";
  if (address.port != 0) text += ":" + std::to_string(address.port);
  if (address.path != "/") text += address.path;
  return parse(std::move(text));
}

std::string_view Location::archive_file() const {
  if (kind_ != LocationKind::Archive) return {};
  return std::string_view(text_).substr(0, first_end_);
}

std::string_view Location::inner_path() const {
  if (kind_ != LocationKind::Archive) return {};
  return std::string_view(text_).substr(second_start_);
}

std::string_view Location::collection() const {
  if (kind_ != LocationKind::Collection) return {};
  return std::string_view(text_).substr(kCollectionsRoot.size());
}

Location Location::in_same_archive(std::string text) const {
  const std::string_view file = archive_file();
  // An empty archive file means this location is no archive; it is tested first because every text
  // starts with an empty one.
  if (file.empty() || !text.starts_with(file) || (text.size() > file.size() && text[file.size()] != '\\'))
    return parse(std::move(text));
  Location out;
  out.kind_ = LocationKind::Archive;
  out.first_end_ = first_end_;
  // For "C:\a.zip\docs" the file ends at 8 and the inner path starts at 9. At the archive's root
  // both are 8 and the inner path is empty.
  size_t inner = first_end_;
  while (inner < text.size() && text[inner] == '\\') ++inner;
  out.second_start_ = uint32_t(inner);
  out.text_ = std::move(text);
  return out;
}

Location LocationStack::operator[](size_t index) const {
  const Kept& kept = kept_[index];
  // Only ends are stored; a text starts where the one before it ends. With "C:\a" and "D:\bc"
  // kept, the ends are 4 and 9, so index 1 reads 5 characters from 4. The index must be below
  // size().
  const uint32_t start = index ? kept_[index - 1].text_end : 0;
  Location out;
  out.text_.assign(texts_, start, kept.text_end - start);
  out.kind_ = kept.kind;
  out.first_end_ = kept.first_end;
  out.second_start_ = kept.second_start;
  return out;
}

void LocationStack::push_back(const Location& location) {
  // The text is appended before the entry is made, since the entry's end is the buffer's new size.
  texts_ += location.text_;
  Kept kept{.text_end = uint32_t(texts_.size()), .first_end = location.first_end_,
            .second_start = location.second_start_, .kind = location.kind_};
  kept_.push_back(kept);
}

void LocationStack::pop_back() {
  // The entry goes first, so that the new last entry's end gives the length to cut the texts to.
  // The stack must not be empty.
  kept_.pop_back();
  texts_.resize(kept_.empty() ? 0 : kept_.back().text_end);
}

Location LocationStack::take_back() {
  Location out = back();
  pop_back();
  return out;
}

void LocationStack::clear() {
  texts_.clear();
  kept_.clear();
}

}  // namespace orv::core
