#include "app/base/sign_in.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/base/remote_sign_in.h"
#include "core/unicode.h"
#include "shell/credentials.h"
#include "store/remote.h"

namespace orv::app {
namespace {

class StoreSignIn : public remote::SignInProvider {
 public:
  explicit StoreSignIn(store::Store store) : store_(std::move(store)), file_(store::db_host_path(store_)) {}

  remote::SignIn sign_in_for(const remote::RemoteTarget& target) override {
    remote::SignIn answer;
    if (auto site = site_of(target)) {
      if (site->auth == "key") answer.key_path = site->key_path;
      answer.agent = site->auth == "agent";
      answer.passive = site->passive != "off";
    }
    if (!answer.agent) answer.password = remembered_password(remote::server_key(target));
    // Nothing is kept in the keyring for an anonymous visit (a password is
    // asked for and saved for a named user only): its sign-in never waits
    // on the keyring.
    if (!answer.agent && !answer.password && !target.user.empty()) {
      auto saved = shell::read_credential(shell::credential_target(remote::protocol_scheme(target.protocol),
                                                                   target.host, target.port, target.user));
      if (saved) answer.password = saved->secret;
    }
    return answer;
  }

  remote::HostKeyVerdict host_key_verdict(std::string_view host, uint16_t port, std::string_view key_type,
                                          std::string_view fingerprint) override {
    auto known = store::store_known_host_fingerprint(reader(), host, port, key_type);
    if (!known || !*known) return remote::HostKeyVerdict::Unknown;
    return **known == fingerprint ? remote::HostKeyVerdict::Trusted : remote::HostKeyVerdict::Changed;
  }

 private:
  std::optional<store::FtpSite> site_of(const remote::RemoteTarget& target) {
    auto sites = store::store_list_ftp_sites(reader());
    if (!sites) return std::nullopt;
    for (store::FtpSite& site : *sites) {
      if (core::equals_ignore_ascii_case(site.host, target.host) && site.port == target.port &&
          site.username == target.user && remote::protocol_from_site_text(site.protocol) == target.protocol)
        return std::move(site);
    }
    return std::nullopt;
  }

  // The store the look-ups read: a connection of their own to the database
  // file, opened at the first, so that a server's sign-in never waits for a
  // write of the window's, whose commit waits on the disk (the file's log
  // lets it read meanwhile); the window's own where there is no file or it
  // can't be opened.
  const store::Store& reader() {
    std::call_once(reader_opened_, [this] {
      if (!file_) return;
      if (auto opened = store::open_store_again(store_)) reader_ = std::move(*opened);
    });
    return reader_ ? reader_ : store_;
  }

  store::Store store_;
  const std::optional<std::string> file_;  // the database file's host path
  std::once_flag reader_opened_;
  store::Store reader_;
};

}  // namespace

std::shared_ptr<remote::SignInProvider> store_sign_in_provider(store::Store store) {
  return std::make_shared<StoreSignIn>(std::move(store));
}

namespace {

std::vector<std::function<void()>>& saved_sites_listeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

}  // namespace

void add_saved_sites_listener(std::function<void()> listener) { saved_sites_listeners().push_back(std::move(listener)); }

void saved_sites_changed() {
  for (size_t i = 0; i < saved_sites_listeners().size(); ++i) saved_sites_listeners()[i]();
}

}  // namespace orv::app
