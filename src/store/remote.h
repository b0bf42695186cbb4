// Server sites and their folders, trusted host keys and the tips of the day in the store.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace orv::store {

struct FtpSite {
  std::string id;
  std::optional<std::string> folder_id;  // none at the top of the tree
  std::string name;
  std::string comment;      // empty is stored as null
  std::string protocol;     // "ftp", "ftps_explicit", "ftps_implicit", "sftp"
  std::string host;
  uint16_t port = 21;
  std::string username;     // empty is stored as null
  std::string auth;         // "anonymous", "password", "ask", "key", "agent"
  std::optional<std::string> key_path;  // present exactly for "key"
  std::string initial_dir;  // empty is stored as null
  std::string passive;      // "on", "off", "inherit"

  bool operator==(const FtpSite&) const = default;
};

struct FtpFolder {
  std::string id;
  std::optional<std::string> parent_id;
  std::string name;

  bool operator==(const FtpFolder&) const = default;
};

struct Tip {
  int64_t id = 0;
  std::string text;
};

StoreResult<std::vector<FtpSite>> store_list_ftp_sites(const Store& store);
StoreStatus store_save_ftp_site(const Store& store, const FtpSite& site);
StoreStatus store_delete_ftp_site(const Store& store, std::string_view id);
StoreResult<std::vector<FtpFolder>> store_list_ftp_folders(const Store& store);
StoreStatus store_save_ftp_folder(const Store& store, const FtpFolder& folder);
StoreStatus store_delete_ftp_folder(const Store& store, std::string_view id);

StoreResult<std::optional<std::string>> store_known_host_fingerprint(const Store& store, std::string_view host,
                                                                     uint16_t port, std::string_view key_type);
StoreStatus store_save_known_host(const Store& store, std::string_view host, uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint);

// A random tip other than the one shown last (when another exists).
StoreResult<std::optional<Tip>> store_random_tip(const Store& store, std::optional<int64_t> last_id);

}  // namespace orv::store
