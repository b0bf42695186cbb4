/*
 * Starts real FTP and SSH servers for tests and prepares the account, files, keys and sign-in they
 * need. Each fixture first gets the shared account, then a folder, a free port and a configuration
 * file, and only then starts its process, whose constructor waits until the port answers. Files
 * put into a server's folder are handed to the account, as the tests create them as root. The
 * account's password is kept in a file, so that separate test processes agree on it.
 */
#include "support/remote_servers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/unicode.h"

namespace orv::test {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAccountName = "orvtest";
constexpr const char* kAccountFile = "/tmp/orv-remote-test-account";

std::string random_password() {
  std::random_device rd;
  static constexpr char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string pw = "Orv-";
  // sizeof counts the terminating null, hence the - 1. The result holds only letters, digits and
  // '-', so it can stand inside the single quotes of the chpasswd command line.
  for (int i = 0; i < 20; ++i) pw += kChars[rd() % (sizeof kChars - 1)];
  return pw;
}

bool wait_for_port(uint16_t port, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Each try uses a new socket, as one whose connect failed can't be relied on for another. The
  // server sees the successful try as a connection that opens and closes without a word.
  while (std::chrono::steady_clock::now() < end) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void write_text(const std::string& path, const std::string& text, mode_t mode = 0644) {
  // The temporary stream is flushed and closed at the end of this statement, before the chmod,
  // which sets the mode whatever the umask is.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  ::chmod(path.c_str(), mode);
}

}  // namespace

std::string run_command(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "can't run " << command;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose gives a wait status, so a command killed by a signal fails too. Only standard output is
  // captured: callers add 2>&1 to have the error text in the failure message.
  int rc = ::pclose(p);
  EXPECT_EQ(rc, 0) << command << "\n" << out;
  return out;
}

std::optional<TestAccount> test_account() {
  if (::geteuid() != 0) return std::nullopt;
  static std::optional<TestAccount> cached;
  // Only a found account is cached; after a failure the next call tries again.
  if (cached) return cached;
  // Several test processes may get here at once: one creates, the others wait.
  int lock = ::open((std::string(kAccountFile) + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ::flock(lock, LOCK_EX);
  // Both the look-up and the creation happen under the file lock, so a process that waited finds
  // the account and the password file already there.
  if (!::getpwnam(kAccountName)) run_command(std::string("useradd -M -d / -s /bin/sh ") + kAccountName + " 2>&1");
  std::string password;
  std::ifstream(kAccountFile) >> password;
  // Also reached when the account exists but its password file is gone: the password can't be read
  // back from the system, so a new one is set. The file is written after chpasswd has run, still
  // under the lock.
  if (password.empty()) {
    password = random_password();
    run_command("echo '" + std::string(kAccountName) + ":" + password + "' | chpasswd 2>&1");
    write_text(kAccountFile, password, 0600);
  }
  ::flock(lock, LOCK_UN);
  ::close(lock);
  passwd* pw = ::getpwnam(kAccountName);
  if (!pw) return std::nullopt;
  cached = TestAccount{kAccountName, password, pw->pw_uid, pw->pw_gid};
  return cached;
}

// Binds to port 0, which makes the kernel pick a free port, and reads the number back with
// getsockname. The socket is closed before returning, so the number is not reserved for the
// caller.
uint16_t free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// Gives the account a new item and the folders made for it below `root`.
void chown_new(const std::string& root, const std::string& path, const TestAccount& account) {
  // Climbs from the item to its parents and stops at root by length, so path must begin with root.
  // With root "/t/root" and path "/t/root/a/b.txt", b.txt and a change owner; "/t/root" is no
  // longer than root and ends the loop.
  for (fs::path p = path; p.string().size() > root.size(); p = p.parent_path())
    ::lchown(p.c_str(), account.uid, account.gid);
}

// Writes a file below `root`, owned by the account with the folders made for it.
std::string put_owned(const std::string& root, const std::string& rel, const std::string& contents,
                      const TestAccount& account) {
  std::string path = root + "/" + rel;
  fs::create_directories(fs::path(path).parent_path());
  write_text(path, contents);
  chown_new(root, path, account);
  return path;
}

void mkdir_owned(const std::string& root, const std::string& rel, const TestAccount& account) {
  fs::create_directories(root + "/" + rel);
  chown_new(root, root + "/" + rel, account);
}

void chown_tree(const std::string& host_path, const TestAccount& account) {
  ::lchown(host_path.c_str(), account.uid, account.gid);
  std::error_code ec;
  if (!fs::is_directory(host_path, ec)) return;
  // The iterator doesn't enter symbolic links to folders, and lchown changes a link itself, so
  // what links below host_path point to keeps its owner.
  for (auto& e : fs::recursive_directory_iterator(host_path, ec))
    ::lchown(e.path().c_str(), account.uid, account.gid);
}

ServerProcess::ServerProcess(const std::vector<std::string>& argv, const std::string& log_path, uint16_t port) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Must come after descriptor 1 is opened on the log: it makes standard error share that file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child the leader of a new group whose id is its own pid, which is what lets
  // stop() signal the group as -pid_.
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<char*> args;
  // The pointers lead into argv's strings, which outlive the call. posix_spawn doesn't search
  // PATH, so argv[0] has to be a path.
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int rc = posix_spawn(&pid_, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    pid_ = -1;
    ADD_FAILURE() << "can't start " << argv[0];
    return;
  }
  // On a timeout the process is still owned through pid_, so it is stopped as usual; its log goes
  // into the failure message.
  if (!wait_for_port(port, 10000)) {
    std::ifstream log(log_path);
    std::string text((std::istreambuf_iterator<char>(log)), {});
    ADD_FAILURE() << argv[0] << " didn't start listening on " << port << ":\n" << text;
  }
}

// The source is left with -1, so that exactly one object stops the process.
ServerProcess::ServerProcess(ServerProcess&& o) noexcept : pid_(std::exchange(o.pid_, -1)) {}
ServerProcess& ServerProcess::operator=(ServerProcess&& o) noexcept {
  if (this != &o) {
    // The process held until now is stopped first; otherwise nothing would remember its pid.
    stop();
    pid_ = std::exchange(o.pid_, -1);
  }
  return *this;
}
// In both fixtures the process member is declared after the temporary folder, so it is destroyed
// first and the server stops before its files are removed.
ServerProcess::~ServerProcess() { stop(); }

void ServerProcess::stop() {
  // Makes a second call harmless, and keeps -1 and 0 away from kill, where they address whole sets
  // of processes.
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGTERM);
  ::kill(pid_, SIGTERM);
  // The leader is reaped before the group gets SIGKILL, so it can end on SIGTERM in its own way;
  // this wait has no time limit.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  ::kill(-pid_, SIGKILL);  // sessions the server forked
  pid_ = -1;
}

// ---- vsftpd ----------------------------------------------------------------

Vsftpd::Vsftpd(Tls tls, const std::string& extra_config) {
  auto account = test_account();
  // Without root the object stays empty, with port 0 and no process.
  if (!account) return;
  // mkdtemp creates folders with mode 0700; the wider mode set next lets the unprivileged account
  // reach its root below.
  account_ = *account;
  ::chmod(dir_.host().c_str(), 0755);
  root_ = dir_.host_path("root");
  fs::create_directories(root_);
  fs::create_directories(dir_.host_path("empty"));
  chown_tree(root_, account_);
  port_ = free_port();
  cert_ = dir_.host_path("cert.pem");
  std::string key = dir_.host_path("key.pem");
  std::string conf = dir_.host_path("vsftpd.conf");
  // background=NO keeps vsftpd in the foreground, so the pid that was started is the one that
  // listens. Because of the chroot a client sees root_ as "/", and allow_writeable_chroot is
  // needed as the account owns that folder.
  std::string text =
      "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port_) +
      "\nbackground=NO\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
      "chroot_local_user=YES\nallow_writeable_chroot=YES\nlocal_root=" + root_ +
      "\nsecure_chroot_dir=" + dir_.host_path("empty") +
      "\npam_service_name=vsftpd\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\nxferlog_enable=NO\n"
      "use_localtime=NO\npasv_address=127.0.0.1\nconnect_from_port_20=NO\n";
  // Without TLS no certificate is made, though certificate() still gives its path.
  if (tls != Tls::None) {
    run_command("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + key +
                " -out " + cert_ + " -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost 2>&1");
    text += "ssl_enable=YES\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\nrsa_cert_file=" + cert_ +
            "\nrsa_private_key_file=" + key + "\n";
    // Implicit mode comes on top of the settings above, which both TLS modes share.
    if (tls == Tls::Implicit) text += "implicit_ssl=YES\n";
  }
  text += extra_config;
  write_text(conf, text);
  // Returns once the port answers or the wait has failed the test. The temporary passes its pid on
  // by move, so its destructor stops nothing.
  process_ = ServerProcess({"/usr/sbin/vsftpd", conf}, dir_.host_path("vsftpd.log"), port_);
}

std::string Vsftpd::put(const std::string& rel, const std::string& contents) const {
  return put_owned(root_, rel, contents, account_);
}

void Vsftpd::mkdir(const std::string& rel) const { mkdir_owned(root_, rel, account_); }

// ---- sshd ----------------------------------------------------------------

Sshd::Sshd() : Sshd(Options{}) {}

Sshd::Sshd(const Options& options) {
  auto account = test_account();
  if (!account) return;
  account_ = *account;
  ::chmod(dir_.host().c_str(), 0755);
  data_ = dir_.host_path("data");
  fs::create_directories(data_);
  chown_tree(data_, account_);
  // The folder sshd uses for privilege separation on systems such as Debian, where it won't start
  // without it.
  fs::create_directories("/run/sshd");
  port_ = free_port();
  std::string conf = dir_.host_path("sshd_config");
  // StrictModes is off because sshd would otherwise check the owner and mode of the key file and
  // of the folders above it.
  std::string text = "Port " + std::to_string(port_) +
                     "\nListenAddress 127.0.0.1\nPidFile " + dir_.host_path("sshd.pid") +
                     "\nAuthorizedKeysFile " + dir_.host_path("authorized_keys") +
                     "\nStrictModes no\nPasswordAuthentication yes\nKbdInteractiveAuthentication no\nUsePAM no\n"
                     "PermitRootLogin no\nSubsystem sftp /usr/lib/openssh/sftp-server" +
                     (options.sftp_server_args.empty() ? "" : " " + options.sftp_server_args) + "\nLogLevel ERROR\n";
  // The file name is "host_" plus the type, which host_fingerprint relies on to find the public
  // key.
  if (options.ed25519_host_key) {
    run_command("ssh-keygen -q -t ed25519 -N '' -f " + dir_.host_path("host_ed25519") + " 2>&1");
    text += "HostKey " + dir_.host_path("host_ed25519") + "\n";
  }
  if (options.rsa_host_key) {
    run_command("ssh-keygen -q -t rsa -b 2048 -N '' -f " + dir_.host_path("host_rsa") + " 2>&1");
    text += "HostKey " + dir_.host_path("host_rsa") + "\n";
  }
  // sshd keeps the first value it reads for most keywords, so extra_config can add settings but
  // generally can't replace those above.
  text += options.extra_config;
  write_text(dir_.host_path("authorized_keys"), "");
  write_text(conf, text);
  // -D keeps sshd from detaching, so pid_ stays the listening process, and -e sends its messages
  // to standard error and so to the log.
  process_ = ServerProcess({"/usr/sbin/sshd", "-D", "-e", "-f", conf}, dir_.host_path("sshd.log"), port_);
}

std::string Sshd::put(const std::string& rel, const std::string& contents) const {
  return put_owned(data_, rel, contents, account_);
}

void Sshd::mkdir(const std::string& rel) const { mkdir_owned(data_, rel, account_); }

std::string Sshd::user_key(const std::string& type, const std::string& passphrase) {
  // The counter gives every key its own file ("user_key_1", then "user_key_2"), as ssh-keygen asks
  // before it overwrites one.
  std::string path = dir_.host_path("user_key_" + std::to_string(++keys_made_));
  std::string bits = type == "rsa" ? " -b 2048" : "";
  // The passphrase stands in single quotes on a shell command line, so it can't contain one
  // itself.
  run_command("ssh-keygen -q -t " + type + bits + " -N '" + passphrase + "' -f " + path + " 2>&1");
  std::ifstream pub(path + ".pub");
  std::string line((std::istreambuf_iterator<char>(pub)), {});
  // Appending keeps earlier keys valid, and sshd reads the file at each sign-in, so no restart is
  // needed.
  std::ofstream(dir_.host_path("authorized_keys"), std::ios::app) << line;
  return path;
}

std::string Sshd::host_fingerprint(const std::string& type) const {
  std::string out = run_command("ssh-keygen -l -E sha256 -f " + dir_.host_path("host_" + type) + ".pub");
  // From a line like "256 SHA256:abc name (ED25519)" this takes "SHA256:abc". The key type must
  // have been switched on in Options: without that text in the output, substr throws.
  size_t b = out.find("SHA256:");
  return out.substr(b, out.find(' ', b) - b);
}

std::string pattern_bytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    // A linear congruential step that wraps at 32 bits. The top byte is used because the low bits
    // of such a sequence repeat after short periods. Seed 0 starts from x = 1, and the first step
    // gives 1103527590, whose top byte is 65, 'A'. The same seed gives the same bytes, so a test
    // can recompute what it expects.
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>(x >> 24);
  }
  return s;
}

// ---- sign-in ----------------------------------------------------------------

remote::HostKeyVerdict TestProvider::host_key_verdict(std::string_view host, uint16_t port, std::string_view type,
                                                      std::string_view fingerprint) {
  std::lock_guard lock(mutex_);
  // The host is lower-cased here and in trust(), so "LocalHost" finds "localhost"; a test that
  // fills the map directly has to use lower case.
  auto it = known.find({core::to_lower_full(host), port, std::string(type)});
  if (it == known.end()) return remote::HostKeyVerdict::Unknown;
  // Changed needs an entry for this very key type; a host known only by another type counts as
  // Unknown.
  return it->second == fingerprint ? remote::HostKeyVerdict::Trusted : remote::HostKeyVerdict::Changed;
}

std::vector<std::string> TestProvider::known_key_types(std::string_view host, uint16_t port) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [k, v] : known)
    if (std::get<0>(k) == core::to_lower_full(host) && std::get<1>(k) == port) out.push_back(std::get<2>(k));
  return out;
}

void TestProvider::trust(const std::string& host, uint16_t port, const std::string& type,
                         const std::string& fingerprint) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier fingerprint for the same host, port and type.
  known[{core::to_lower_full(host), port, type}] = fingerprint;
}

void ServerTest::SetUp() {
  // The skip returns from SetUp and the test body doesn't run, but TearDown still does, so it has
  // to work with no provider installed.
  if (!test_account()) GTEST_SKIP() << "the servers need root";
  provider = std::make_shared<TestProvider>();
  provider->sign_in.password = test_account()->password;
  remote::set_sign_in_provider(provider);
}

void ServerTest::TearDown() { remote::set_sign_in_provider(nullptr); }

}  // namespace orv::test

namespace orv::remote {

RemoteResult<std::vector<RemoteEntry>> remote_list(const RemoteTarget& target) {
  struct Collect final : EntryStream {
    std::vector<RemoteEntry> entries;
    // Drops what was collected so far, so a listing that begins again doesn't leave entries twice.
    void restart() override { entries.clear(); }
    void take(std::vector<RemoteEntry>& part) override {
      for (RemoteEntry& e : part) entries.push_back(std::move(e));
      // The entries were moved from, so the part is handed back empty rather than full of hollow
      // ones.
      part.clear();
    }
  } collect;
  auto listed = remote_list_into(target, collect);
  // A listing that fails midway returns only the error; the entries already taken are dropped.
  if (!listed) return std::unexpected(listed.error());
  return std::move(collect.entries);
}

}  // namespace orv::remote
