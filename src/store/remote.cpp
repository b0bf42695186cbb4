/*
 * Runs each call as SQL on the store's connection, under a lock held until the function returns.
 * Statements are declared after the lock, so they are destroyed before it is released. Saves are
 * upserts keyed on the table's conflict columns: a second save of the same key changes the row in
 * place and leaves its created_at alone. A failed statement comes back as an error, which stays
 * distinct from an empty list or an absent value.
 */
#include "store/remote.h"

namespace orv::store {
namespace {

// Counterpart of the value_or("") reads in store_list_ftp_sites: "" goes in as NULL and comes out
// as "" again.
std::optional<std::string> null_if_empty(const std::string& s) {
  return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

}  // namespace

StoreResult<std::vector<FtpSite>> store_list_ftp_sites(const Store& store) {
  auto lock = lock_store(store);
  auto st = lock->prepare(
      "SELECT id, folder_id, name, comment, protocol, host, port, username, auth, key_path, initial_dir, passive "
      "FROM ftp_sites ORDER BY name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) {
    // The indexes follow the column order of the SELECT, so a column added or moved there has to
    // be matched here.
    FtpSite s;
    s.id = r.text(0);
    s.folder_id = r.opt_text(1);
    s.name = r.text(2);
    s.comment = r.opt_text(3).value_or("");
    s.protocol = r.text(4);
    s.host = r.text(5);
    // The column holds a 64-bit integer; store_save_ftp_site widens a uint16_t into it, so ports
    // written there fit when narrowed back.
    s.port = static_cast<uint16_t>(r.i64(6));
    s.username = r.opt_text(7).value_or("");
    s.auth = r.text(8);
    s.key_path = r.opt_text(9);
    s.initial_dir = r.opt_text(10).value_or("");
    s.passive = r.text(11);
    return s;
  });
}

StoreStatus store_save_ftp_site(const Store& store, const FtpSite& s) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // ?13 fills both timestamps of a new row. The conflict branch leaves created_at out of its SET
  // list, so an update keeps the first one.
  return lock->run(
      "INSERT INTO ftp_sites (id, folder_id, name, comment, protocol, host, port, username, auth, key_path, "
      "initial_dir, passive, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?13) "
      "ON CONFLICT (id) DO UPDATE SET folder_id = excluded.folder_id, name = excluded.name, comment = excluded.comment, "
      "protocol = excluded.protocol, host = excluded.host, port = excluded.port, username = excluded.username, "
      "auth = excluded.auth, key_path = excluded.key_path, initial_dir = excluded.initial_dir, "
      "passive = excluded.passive, updated_at = excluded.updated_at",
      s.id, s.folder_id, s.name, null_if_empty(s.comment), s.protocol, s.host, static_cast<int64_t>(s.port),
      null_if_empty(s.username), s.auth, s.key_path, null_if_empty(s.initial_dir), s.passive, now);
}

StoreStatus store_delete_ftp_site(const Store& store, std::string_view id) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM ftp_sites WHERE id = ?1", id);
}

StoreResult<std::vector<FtpFolder>> store_list_ftp_folders(const Store& store) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT id, parent_id, name FROM ftp_folders ORDER BY sort_order, name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return FtpFolder{r.text(0), r.opt_text(1), r.text(2)}; });
}

// sort_order is not written: a new folder gets the column's default and an update keeps the
// position the row already has.
StoreStatus store_save_ftp_folder(const Store& store, const FtpFolder& f) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  return lock->run(
      "INSERT INTO ftp_folders (id, parent_id, name, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4) "
      "ON CONFLICT (id) DO UPDATE SET parent_id = excluded.parent_id, name = excluded.name, "
      "updated_at = excluded.updated_at",
      f.id, f.parent_id, f.name, now);
}

StoreStatus store_delete_ftp_folder(const Store& store, std::string_view id) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM ftp_folders WHERE id = ?1", id);
}

// Has three outcomes: an error, none when this host, port and key type have no row, or the
// fingerprint. Ports 22 and 2222 of one host are looked up separately.
StoreResult<std::optional<std::string>> store_known_host_fingerprint(const Store& store, std::string_view host,
                                                                     uint16_t port, std::string_view key_type) {
  auto lock = lock_store(store);
  auto st = lock->prepare(
      "SELECT fingerprint_sha256 FROM ftp_known_hosts WHERE host = ?1 AND port = ?2 AND key_type = ?3");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(host, static_cast<int64_t>(port), key_type); !b) return std::unexpected(b.error());
  return st->first([](Row& r) { return r.text(0); });
}

// Replaces a stored fingerprint without comparing the two, so a caller that must notice a changed
// key reads store_known_host_fingerprint before calling this.
StoreStatus store_save_known_host(const Store& store, std::string_view host, uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  return lock->run(
      "INSERT INTO ftp_known_hosts (host, port, key_type, fingerprint_sha256, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?5) ON CONFLICT (host, port, key_type) DO UPDATE SET "
      "fingerprint_sha256 = excluded.fingerprint_sha256, updated_at = excluded.updated_at",
      host, static_cast<int64_t>(port), key_type, fingerprint, now);
}

StoreResult<std::optional<Tip>> store_random_tip(const Store& store, std::optional<int64_t> last_id) {
  auto lock = lock_store(store);
  auto read = [](Row& r) { return Tip{r.i64(0), r.text(1)}; };
  auto st = lock->prepare("SELECT id, text FROM tips WHERE id <> ?1 ORDER BY random() LIMIT 1");
  if (!st) return std::unexpected(st.error());
  // With no last tip, -1 is bound, which excludes only a row whose id is -1.
  if (auto b = st->bind_all(last_id.value_or(-1)); !b) return std::unexpected(b.error());
  auto tip = st->first(read);
  // Returns on an error or a found tip; only an empty answer goes on to the second query.
  if (!tip || *tip) return tip;
  // Reached when the table is empty or holds just the last tip. With the single tip 5 and last_id
  // 5, the first query finds nothing and this one gives 5 again; an empty table gives none.
  auto any = lock->prepare("SELECT id, text FROM tips LIMIT 1");
  if (!any) return std::unexpected(any.error());
  return any->first(read);
}

}  // namespace orv::store
