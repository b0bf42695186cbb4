// Counts the markup engine's live binding dependencies of a running program:
// the guards a binding holds on NOTIFY signals ("guard"), the signal handlers
// ("handler"), other endpoints ("otherN") and the change triggers on bindable
// properties ("trigger"; their count is only a lower bound). LD_PRELOAD it;
// `kill -USR1` makes the program write $CENSUS_OUT.N, a line a live one: the
// kind, the binding's file:line, the class depended on and its property (or
// signal). It patches two functions of libQt6Qml 6.4.2 in memory and leaves
// any other build alone (it says so). Build:
//   g++ -std=c++17 -O1 -shared -fPIC census.cpp -o census.so \
//     $(pkg-config --cflags --libs Qt6Core Qt6Qml) -lpthread
// run.py starts a Release program with it on a 500-item folder; top.py sums.
#include <QtCore/QMetaMethod>
#include <QtCore/QMetaObject>
#include <QtCore/QMetaProperty>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

struct QQmlSourceLocation {
  QString sourceFile;
  quint16 line;
  quint16 column;
};
class QQmlJavaScriptExpression {
 public:
  QQmlSourceLocation sourceLocation() const;
};
struct QMetaObjectPrivate {
  static QMetaMethod signal(const QMetaObject*, int);
};

namespace {
struct Guard {
  uintptr_t sender;
  int signal;
  int callback;
  void* expression;
};
struct Trigger {
  void* expression;
  QObject* target;
  int property;
};
std::mutex lock;
std::unordered_map<void*, Guard>* guards;
std::unordered_map<void*, Trigger>* triggers;
int pipe_fds[2];
sigjmp_buf escape;
volatile sig_atomic_t in_dump = 0;
int faults = 0;
void on_segv(int s) {
  if (in_dump) siglongjmp(escape, 1);
  signal(s, SIG_DFL);
  raise(s);
}

using AddNotify = void (*)(void*, int, void*);
using Allocate = void* (*)(void*, QObject*, int);
AddNotify add_notify_tramp;
Allocate allocate_tramp;

bool read_safe(const void* at, void* out, size_t n) {
  iovec local{out, n}, remote{const_cast<void*>(at), n};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(n);
}

void add_notify_hook(void* self, int index, void* endpoint) {
  add_notify_tramp(self, index, endpoint);
  auto* words = static_cast<uintptr_t*>(endpoint);
  uint32_t bits = *reinterpret_cast<uint32_t*>(words + 3);
  std::lock_guard<std::mutex> g(lock);
  (*guards)[endpoint] = Guard{words[2], index, static_cast<int>(bits & 0xF), reinterpret_cast<void*>(words[4])};
}

void* allocate_hook(void* expression, QObject* target, int property) {
  void* t = allocate_tramp(expression, target, property);
  std::lock_guard<std::mutex> g(lock);
  (*triggers)[t] = Trigger{expression, target, property};
  return t;
}

uint8_t* page_of(void* p) { return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(4095)); }

void put_abs_jmp(uint8_t* at, void* to) {
  at[0] = 0x49; at[1] = 0xbb;  // movabs $to, %r11
  memcpy(at + 2, &to, 8);
  at[10] = 0x41; at[11] = 0xff; at[12] = 0xe3;  // jmp *%r11
}

void patch(void* fn, void* hook) {
  uint8_t* p = static_cast<uint8_t*>(fn);
  mprotect(page_of(p), 8192, PROT_READ | PROT_WRITE | PROT_EXEC);
  put_abs_jmp(p, hook);
  mprotect(page_of(p), 8192, PROT_READ | PROT_EXEC);
}

QString type_name(const QMetaObject* mo) {
  QString n = QString::fromLatin1(mo->className());
  int q = n.indexOf(QLatin1String("_QMLTYPE_"));
  if (q < 0) q = n.indexOf(QLatin1String("_QML_"));
  if (q >= 0) n.truncate(q);
  return n;
}

QString what_of(QObject* o, int signal) {
  const QMetaObject* mo = o->metaObject();
  QMetaMethod m = QMetaObjectPrivate::signal(mo, signal);
  if (!m.isValid()) return QStringLiteral("signal#%1").arg(signal);
  for (int i = 0; i < mo->propertyCount(); ++i) {
    QMetaProperty p = mo->property(i);
    if (p.notifySignalIndex() == m.methodIndex()) return QString::fromLatin1(p.name());
  }
  return QString::fromLatin1(m.name()) + QLatin1String("()");
}

QString where_of(void* expression) {
  if (!expression) return QStringLiteral("?");
  QQmlSourceLocation l = static_cast<QQmlJavaScriptExpression*>(expression)->sourceLocation();
  QString f = l.sourceFile;
  int q = f.indexOf(QLatin1String("/qml/"));
  if (q >= 0) f = f.mid(q + 5);
  return QStringLiteral("%1:%2").arg(f).arg(l.line);
}

void dump(int n) {
  std::unordered_map<void*, Guard> gs;
  std::unordered_map<void*, Trigger> ts;
  {
    std::lock_guard<std::mutex> g(lock);
    gs = *guards;
    ts = *triggers;
  }
  const char* base = getenv("CENSUS_OUT");
  char path[512];
  snprintf(path, sizeof path, "%s.%d", base ? base : "/tmp/census", n);
  FILE* f = fopen(path, "w");
  if (!f) return;
  for (auto& [ep, g] : gs) {
    uintptr_t w[4];
    if (!read_safe(ep, w, sizeof w)) continue;
    uint32_t bits = static_cast<uint32_t>(w[3]);
    int sig = static_cast<int32_t>(bits) >> 5;
    if (w[1] == 0 || w[2] != g.sender || static_cast<int>(bits & 0xF) != g.callback || sig != g.signal) continue;
    if (g.sender & 1) continue;  // a notifier, not an object
    QObject* o = reinterpret_cast<QObject*>(g.sender);
    char kbuf[16]; snprintf(kbuf, sizeof kbuf, "other%d", g.callback);
    const char* kind = g.callback == 2 ? "guard" : g.callback == 1 ? "handler" : kbuf;
    QString where = QStringLiteral("-");
    if (g.callback == 2) {
      in_dump = 1;
      if (sigsetjmp(escape, 1) == 0) where = where_of(g.expression);
      else { where = QStringLiteral("?fault"); ++faults; }
      in_dump = 0;
    }
    fprintf(f, "%s\t%s\t%s\t%s\n", kind, qPrintable(where), qPrintable(type_name(o->metaObject())),
            qPrintable(what_of(o, g.signal)));
  }
  for (auto& [t, r] : ts) {
    uintptr_t w[6];
    if (!read_safe(t, w, sizeof w)) continue;
    if (w[1] == 0 || w[3] != reinterpret_cast<uintptr_t>(r.expression) ||
        w[4] != reinterpret_cast<uintptr_t>(r.target) || static_cast<int>(w[5]) != r.property)
      continue;
    const QMetaObject* mo = r.target->metaObject();
    fprintf(f, "trigger\t%s\t%s\t%s\n", qPrintable(where_of(r.expression)), qPrintable(type_name(mo)),
            mo->property(r.property).name());
  }
  fprintf(f, "#faults\t%d\n", faults);
  fclose(f);
}

void on_usr1(int) {
  char c = 1;
  [[maybe_unused]] ssize_t r = write(pipe_fds[1], &c, 1);
}

__attribute__((constructor)) void start() {
  void* qml = dlopen("libQt6Qml.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!qml) qml = dlopen("libQt6Qml.so.6", RTLD_NOW);
  auto* add = static_cast<uint8_t*>(dlsym(qml, "_ZN8QQmlData9addNotifyEiP20QQmlNotifierEndpoint"));
  auto* alloc = static_cast<uint8_t*>(dlsym(qml, "_ZN24QQmlJavaScriptExpression29allocatePropertyChangeTriggerEP7QObjecti"));
  static const uint8_t add_head[] = {0x41, 0x54, 0x55, 0x48, 0x89, 0xd5, 0x48, 0x83, 0xec, 0x18, 0x48, 0x8b, 0x47, 0x18};
  static const uint8_t alloc_head[] = {0x48, 0x8b, 0x47, 0x20, 0x48, 0x85, 0xc0, 0x0f, 0x84};
  if (!add || !alloc || memcmp(add, add_head, sizeof add_head) || memcmp(alloc, alloc_head, sizeof alloc_head)) {
    fprintf(stderr, "census: unexpected libQt6Qml, not patched\n");
    return;
  }
  guards = new std::unordered_map<void*, Guard>;
  triggers = new std::unordered_map<void*, Trigger>;
  auto* code = static_cast<uint8_t*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  // addNotify: its first 14 bytes, then back to the rest.
  memcpy(code, add_head, 14);
  put_abs_jmp(code + 14, add + 14);
  add_notify_tramp = reinterpret_cast<AddNotify>(code);
  // allocatePropertyChangeTrigger: mov, test, and its je made absolute.
  uint8_t* t = code + 64;
  memcpy(t, alloc_head, 7);
  int32_t rel;
  memcpy(&rel, alloc + 9, 4);
  uint8_t* je_target = alloc + 13 + rel;
  t[7] = 0x75; t[8] = 13;  // jne over the jump to the je's target
  put_abs_jmp(t + 9, je_target);
  put_abs_jmp(t + 22, alloc + 13);
  allocate_tramp = reinterpret_cast<Allocate>(t);
  patch(add, reinterpret_cast<void*>(&add_notify_hook));
  patch(alloc, reinterpret_cast<void*>(&allocate_hook));
  [[maybe_unused]] int r = pipe(pipe_fds);
  signal(SIGUSR1, on_usr1);
  struct sigaction sa {};
  sa.sa_handler = on_segv;
  sa.sa_flags = SA_NODEFER;
  sigaction(SIGSEGV, &sa, nullptr);
  sigaction(SIGBUS, &sa, nullptr);
  std::thread([] {
    int n = 0;
    char c;
    while (read(pipe_fds[0], &c, 1) == 1) dump(++n);
  }).detach();
}
}  // namespace
