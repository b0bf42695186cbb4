// The settings rows that keeping unreadable texts aside needs, over a locked
// connection. "last_session" names the last session's row of the layouts table.
#pragma once
#include "records/keep_aside.h"
#include "store/sqlite.h"
#include "sys/expected.h"

namespace orv::store {

class LockedSettingRows : public records::SettingRows {
 public:
  LockedSettingRows(Connection& conn, int64_t now) : conn_(conn), now_(now) {}
  sys::Expected<std::optional<std::string>, std::string> get(std::string_view key) override;
  sys::Expected<bool, std::string> insert(std::string_view key, std::string_view text) override;

 private:
  Connection& conn_;
  int64_t now_;
};

// Keeps the stored text of `key` aside when it no longer reads, before a save
// writes over it; an error when it could not be kept (the save must not run).
StoreStatus keep_unreadable_before_save(Connection& conn, std::string_view key, int64_t now);

}  // namespace orv::store
