// The program's window code with the bench's minisign key and certificate
// trusted (never a way of the shipped program): `check ADDRESS KEY CERT` runs
// "Check for updates" until the panel answers; `download ADDRESS KEY CERT
// PROGRAM` also downloads the announced package beside PROGRAM until the
// ready notice shows. Each prints "seconds <span>" of that work; a download
// also prints "stall <ms>", the longest time the UI thread went without
// turning its event loop meanwhile, and "busy <ms>", the longest CPU time it
// spent between two turns (the stall less the machine's other work), and logs "download started" and
// "download ready" (qInfo), so that the render loop's frame timings between
// the two can be told apart from the window's first frame and the panel's.
// The check starts once the window has settled.
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/updates/update_check.h"
#include "app/updates/update_install.h"
#include "app/updates/updates.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "shell/test_hooks.h"
#include "shell/web.h"
#include "store/store.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/window_engine.h"

using namespace orv;

// `keygen SECRET` writes a key pair's secret part (with its id) and prints the
// public key; `sign SECRET FILE` prints FILE's pre-hashed minisign signature.
int keys(int argc, char** argv) {
  if (sodium_init() < 0) return 1;
  const std::string mode = argv[1];
  auto b64 = [](const std::string& bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
  };
  if (mode == "keygen" && argc == 3) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    std::string id(8, '\0');
    randombytes_buf(id.data(), id.size());
    std::ofstream(argv[2], std::ios::binary) << id << std::string(reinterpret_cast<char*>(sk), sizeof sk);
    std::printf("%s\n", b64("Ed" + id + std::string(reinterpret_cast<char*>(pk), sizeof pk)).c_str());
    return 0;
  }
  if (mode == "sign" && argc == 4) {
    std::ifstream key(argv[2], std::ios::binary), in(argv[3], std::ios::binary);
    std::string secret((std::istreambuf_iterator<char>(key)), {}), data((std::istreambuf_iterator<char>(in)), {});
    if (secret.size() != 8 + crypto_sign_SECRETKEYBYTES) return 1;
    const auto* sk = reinterpret_cast<const unsigned char*>(secret.data() + 8);
    unsigned char hash[crypto_generichash_BYTES_MAX], sig[crypto_sign_BYTES], global[crypto_sign_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    crypto_sign_detached(sig, nullptr, hash, sizeof hash, sk);
    const std::string trusted = "timestamp:1700000000";
    const std::string both = std::string(reinterpret_cast<char*>(sig), sizeof sig) + trusted;
    crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(both.data()), both.size(), sk);
    std::printf("untrusted comment: bench key\n%s\ntrusted comment: %s\n%s\n",
                b64("ED" + secret.substr(0, 8) + std::string(reinterpret_cast<char*>(sig), sizeof sig)).c_str(),
                trusted.c_str(), b64(std::string(reinterpret_cast<char*>(global), sizeof global)).c_str());
    return 0;
  }
  return 2;
}

// The calling thread's CPU time in nanoseconds.
qint64 thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "keygen" || std::string(argv[1]) == "sign")) return keys(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s check|download ADDRESS KEY CERT [PROGRAM]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  ::setenv("ORVANEL_UPDATES", argv[2], 1);
  QGuiApplication qt(argc, argv);
  ui::register_types();
  app::install_window_features();
  store::set_ui_store(*store::open_store_in_memory());
  app::set_ui_loop(QCoreApplication::instance());
  app::set_update_key_for_testing(std::string(argv[3]));
  shell::set_extra_trusted_certificates_for_testing(std::string(argv[4]));
  app::set_running_version_for_testing("1.0.7");
  if (mode == "download") {
    if (argc < 6) return 2;
    app::set_program_path_for_testing(std::string(argv[5]));
  }
  // The window shows the bench's own folder (ORV_BENCH_FOLDER): a shared one
  // such as the temporary folder changes under it at any time.
  const char* shown = std::getenv("ORV_BENCH_FOLDER");
  auto folder = sys::to_windows(shown ? shown : "/");
  if (!folder) return 2;
  auto window = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", window.error().c_str());
    return 1;
  }
  app::WindowRef w = *window;
  QElapsedTimer clock;
  int code = 1;
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  ui::UpdateState* panel = w->globals->update_state();
  bool downloading = false;
  // Between two turns of the event loop: the wall time, and the UI thread's
  // own CPU time (the work that held the loop, whatever else the machine ran).
  qint64 last_tick = 0, longest_stall = 0, last_cpu = 0, longest_busy = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (downloading) {
      const qint64 at = clock.nsecsElapsed(), cpu = thread_cpu_ns();
      longest_stall = std::max(longest_stall, at - last_tick);
      longest_busy = std::max(longest_busy, cpu - last_cpu);
      last_tick = at;
      last_cpu = cpu;
    }
    if (mode == "check" && panel->open() && panel->status() != 0) {
      std::printf("seconds %.6f\nstatus %d %s\n", clock.nsecsElapsed() / 1e9, panel->status(),
                  panel->title().toStdString().c_str());
      code = panel->status() == 2 ? 0 : 1;
      QCoreApplication::quit();
    }
    if (mode == "download" && !downloading && panel->open() && panel->status() == 2) {
      downloading = true;
      qInfo("download started");
      clock.restart();
      last_tick = 0;  // the download's own start counts too
      last_cpu = thread_cpu_ns();
      panel->download();
    }
    if (mode == "download" && w->face->notice_open() && w->face->notice_title().endsWith(" is ready")) {
      qInfo("download ready");
      std::printf("seconds %.6f\nstall %.3f\nbusy %.3f\n", clock.nsecsElapsed() / 1e9, longest_stall / 1e6,
                  longest_busy / 1e6);
      code = 0;
      QCoreApplication::quit();
    }
    if (w->face->notice_open() && w->face->notice_title().startsWith("Couldn't")) {
      std::fprintf(stderr, "%s: %s\n", w->face->notice_title().toStdString().c_str(),
                   w->face->notice_message().toStdString().c_str());
      QCoreApplication::quit();
    }
  });
  // The check starts once the window is settled as a user finds it: its
  // folder read and its opening stages passed (a window's own start-up work
  // would otherwise fall into the download).
  auto settled = [&] { return app::display_active_tab(*w, 0)->loaded && w->face->opening_stage() >= 2; };
  QTimer settle;
  QObject::connect(&settle, &QTimer::timeout, [&] {
    if (!settled()) return;
    settle.stop();
    poll.start(1);
    clock.start();
    app::run_command(*w, app::cmd::kUpdates);
  });
  settle.start(20);
  QTimer::singleShot(600'000, [] { QCoreApplication::quit(); });
  QGuiApplication::exec();
  // The figure is printed: end here, without the teardown of the window's
  // statics (no part of what is measured).
  std::fflush(stdout);
  std::_Exit(code);
}
