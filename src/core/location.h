// A location as one value: the text that is stored and shown, read once into
// the kind of place it names and that kind's parts (a drive path; an archive
// file and the path inside it; a server's scheme, user, host, port and path;
// a shell place; a collection). The text is kept exactly as it came, so
// storing and showing a location never changes it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::core {

enum class LocationKind : uint8_t {
  Local,       // a folder on a drive or a share, and any text no other kind claims
  Archive,     // an archive file or a folder inside one ("C:\a.zip\docs")
  Server,      // "ftp://", "ftpes://", "ftps://" or "sftp://" and what follows
  Shell,       // a shell place ("::{GUID}") or an item below one
  Collection,  // "coll://" alone, or with a collection's name
};
// How many kinds there are: the kinds run from 0 to the last, Collection.
inline constexpr size_t kLocationKinds = size_t(LocationKind::Collection) + 1;

inline constexpr std::string_view kCollectionsRoot = "coll://";
// The shell place above the file system's root: the computer with its drives.
inline constexpr std::string_view kComputerPath = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// The parts of a server address: scheme://[user[:password]@]host[:port][/path]
// (no percent-encoding, no query, no fragment).
struct ServerAddress {
  std::string scheme;  // lower-case: "ftp", "ftpes", "ftps" or "sftp"
  std::string user;    // empty: none given
  std::optional<std::string> password;  // present (maybe empty) when the user part holds ':'
  std::string host;    // an IPv6 address without its brackets
  uint16_t port = 0;   // 0: none given (the scheme's own)
  std::string path = "/";  // begins with "/", backslashes read as slashes, no trailing slash

  bool operator==(const ServerAddress&) const = default;
};

// The parts of a server address; none for a text with another scheme, no
// host, or a port that is no number from 1 to 65535.
std::optional<ServerAddress> parse_server_address(std::string_view text);

// A location text with any password taken out of its server part; the text
// stored and shown for what the user typed.
std::string without_password(std::string_view text);

// Where a path runs into an archive: [0, archive_end) is the archive file,
// the inner path begins at inner_start (past the backslashes after it).
struct ArchiveSpan {
  size_t archive_end = 0;
  size_t inner_start = 0;
};
// Tells where a local path runs into an archive file, if it does.
using ArchiveFinder = std::optional<ArchiveSpan> (*)(std::string_view path);

class Location {
 public:
  Location() = default;

  // The location a text names: a shell place ("::"), a collection
  // ("coll://", any letter case), a server address (its scheme, any letter
  // case), else a local path; a local path that `find_archive` says runs
  // into an archive is inside that archive. Without a finder no path is.
  static Location parse(std::string text, ArchiveFinder find_archive = nullptr);
  // The list of every collection.
  static Location collections();
  // A server's folder from its address's parts, written as the address bar
  // shows it: no password (whatever the address holds), no port when it has
  // none, no path at the server's top ("/").
  static Location at_server(const ServerAddress& address);

  // An item listed in this folder: `text` its path, `kind` the kind of
  // location the folder's place gives it. Made without looking for an
  // archive in the text: a local path as it is; an archive file listed in a
  // folder as that archive's root; an item of an archive folder in the same
  // archive; a server's item whose address's parts are read when asked.
  Location item(std::string text, LocationKind kind) const;

  const std::string& text() const { return text_; }
  LocationKind kind() const { return kind_; }

  // Archive: the archive file, and the path inside it without leading
  // backslashes (empty at the archive's own root).
  std::string_view archive_file() const;
  std::string_view inner_path() const;
  // Server: the address's parts; none when the address doesn't read as one.
  const std::optional<ServerAddress>& server() const;
  // Collection: its name; empty for "coll://", the list of every collection.
  std::string_view collection() const;
  // Archive: the location of another path in the same archive file (a
  // folder above an item inside it), read from this one's parts without a
  // look at the disk. A text that doesn't begin with the archive file, and
  // any other kind, is read by its text alone.
  Location in_same_archive(std::string text) const;

  bool operator==(const Location& other) const;

 private:
  friend class LocationStack;
  // A server address's parts, read from the text at the first ask and
  // shared by the copies made after (only a server's location has them): one
  // pointer beside the text, so that a listing's many locations stay small
  // and those never asked read nothing. Asking from several threads at once
  // reads them once.
  class SharedServer {
   public:
    SharedServer() = default;
    SharedServer(const SharedServer& other) noexcept;
    SharedServer(SharedServer&& other) noexcept;
    SharedServer& operator=(SharedServer other) noexcept;
    ~SharedServer();
    const std::optional<ServerAddress>& get(std::string_view text) const;

   private:
    struct Block;
    mutable std::atomic<Block*> block_{nullptr};
  };

  std::string text_;
  SharedServer server_;
  uint32_t first_end_ = 0;     // archive: end of the archive file
  uint32_t second_start_ = 0;  // archive: start of the inner path
  LocationKind kind_ = LocationKind::Local;
};
// A listing holds a location for each of its items.
static_assert(sizeof(Location) <= 56);

// Locations one after another, the nearest last (a tab's back or forward
// list): their texts end to end in one buffer and their parts beside, not a
// block of the heap for each text. A tab's history is kept whole, so in long
// use it only grows, by a location for each folder left; a text in a block of
// its own is made among the short-lived blocks of a folder's read and keeps
// their page resident after they are freed.
class LocationStack {
 public:
  bool empty() const { return kept_.empty(); }
  size_t size() const { return kept_.size(); }
  // The location at `index` (0: the farthest), made anew.
  Location operator[](size_t index) const;
  Location back() const { return (*this)[kept_.size() - 1]; }
  void push_back(const Location& location);
  void pop_back();
  // The last location, taken off.
  Location take_back();
  // Keeps the room of the buffers for the locations that come next.
  void clear();

 private:
  struct Kept {
    uint32_t text_end = 0;  // its text ends here in texts_
    uint32_t first_end = 0, second_start = 0;
    LocationKind kind = LocationKind::Local;
  };
  std::string texts_;
  std::vector<Kept> kept_;
};

}  // namespace orv::core
