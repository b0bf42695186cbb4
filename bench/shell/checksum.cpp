// The checksum of one file as the property column computes it.
//   orv_bench_checksum <kind> <host path>   kind: md5 sha1 sha256 sha512 crc32 blake3
// Prints the digest and the path, as the command-line tools do.
//   orv_bench_checksum blake3-lanes          the lanes BLAKE3 runs on here
//   orv_bench_checksum without-avx512 <program> [arg ...]
//                                            runs the program with the processor's
//                                            AVX-512 hidden from it (see below)
// ORV_BENCH_BLAKE3_LANES=avx2 (or avx512, portable) makes BLAKE3 run on those
// lanes, where the processor has them, so that a machine with AVX-512 also
// measures the AVX2 path; it fails where the processor lacks them.
#include <asm/prctl.h>
#include <cpuid.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/blake3.h"
#include "shell/computed_props.h"
#include "shell/test_hooks.h"
#include "sys/paths.h"

namespace {

// Runs a program that learns from the CPUID instruction that the processor
// has no AVX-512, so that a program choosing its code by the processor's
// features (b3sum, and ours) takes its AVX2 path on a machine with AVX-512.
// The kernel makes CPUID fault in the program (ARCH_SET_CPUID, on processors
// that can), asked for by a system call put in at its first instruction; each
// fault stops it here, where the instruction is run and its answer given less
// the AVX-512 bits. The program runs untouched otherwise: it stops only at
// its few CPUIDs and at signals, which go on to it. Gives its exit status.
int run_without_avx512(char** argv) {
  pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return 127;  // stopped at the exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_EXITKILL));
  // arch_prctl(ARCH_SET_CPUID, 0) at the program's first instruction, which
  // comes back after the one step.
  user_regs_struct regs{}, saved{};
  ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
  saved = regs;
  errno = 0;
  long code = ptrace(PTRACE_PEEKTEXT, pid, reinterpret_cast<void*>(regs.rip), nullptr);
  if (errno != 0) return 127;
  long with_syscall = (code & ~0xffffL) | 0x050f;  // syscall
  ptrace(PTRACE_POKETEXT, pid, reinterpret_cast<void*>(regs.rip), reinterpret_cast<void*>(with_syscall));
  regs.rax = SYS_arch_prctl;
  regs.rdi = ARCH_SET_CPUID;
  regs.rsi = 0;
  ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
  ptrace(PTRACE_SINGLESTEP, pid, nullptr, nullptr);
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return 127;
  ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
  bool faulting = regs.rax == 0;
  ptrace(PTRACE_POKETEXT, pid, reinterpret_cast<void*>(saved.rip), reinterpret_cast<void*>(code));
  ptrace(PTRACE_SETREGS, pid, nullptr, &saved);
  if (!faulting) {
    std::fprintf(stderr, "this processor can't make CPUID fault: AVX-512 can't be hidden\n");
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return 127;
  }
  int deliver = 0;
  for (;;) {
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(long(deliver)));
    if (waitpid(pid, &status, 0) != pid) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    deliver = WSTOPSIG(status);
    if (deliver != SIGSEGV) continue;
    ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
    errno = 0;
    long at = ptrace(PTRACE_PEEKTEXT, pid, reinterpret_cast<void*>(regs.rip), nullptr);
    if (errno != 0 || (at & 0xffff) != 0xa20f) continue;  // a fault of its own, not a CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid_count(unsigned(regs.rax), unsigned(regs.rcx), a, b, c, d);
    if (uint32_t(regs.rax) == 7 && uint32_t(regs.rcx) == 0) {
      b &= ~(bit_AVX512F | bit_AVX512DQ | bit_AVX512IFMA | bit_AVX512PF | bit_AVX512ER | bit_AVX512CD |
             bit_AVX512BW | bit_AVX512VL);
      c &= ~(bit_AVX512VBMI | bit_AVX512VBMI2 | bit_AVX512VNNI | bit_AVX512BITALG | bit_AVX512VPOPCNTDQ);
      d &= ~(bit_AVX5124VNNIW | bit_AVX5124FMAPS | bit_AVX512VP2INTERSECT | bit_AVX512FP16);
    } else if (uint32_t(regs.rax) == 7 && uint32_t(regs.rcx) == 1) {
      a &= ~bit_AVX512BF16;
    }
    regs.rax = a, regs.rbx = b, regs.rcx = c, regs.rdx = d;
    regs.rip += 2;
    ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
    deliver = 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "without-avx512") == 0) return run_without_avx512(argv + 2);
  using orv::shell::HashKind;
  using L = orv::shell::Blake3Lanes;
  if (const char* want = std::getenv("ORV_BENCH_BLAKE3_LANES"); want && *want) {
    const std::pair<const char*, L> named[] = {{"avx512", L::Avx512}, {"avx2", L::Avx2}, {"portable", L::Portable}};
    const L* lanes = nullptr;
    for (const auto& n : named)
      if (std::strcmp(want, n.first) == 0) lanes = &n.second;
    if (!lanes || !orv::shell::set_blake3_lanes_for_testing(*lanes)) {
      std::fprintf(stderr, "BLAKE3 can't run on the lanes %s here\n", want);
      return 2;
    }
  }
  if (argc == 2 && std::strcmp(argv[1], "blake3-lanes") == 0) {
    L lanes = orv::shell::Blake3::path();
    std::printf("%s\n", lanes == L::Avx512 ? "AVX-512, 16 lanes" : lanes == L::Avx2 ? "AVX2, 8 lanes" : "portable, 1 lane");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <md5|sha1|sha256|sha512|crc32|blake3> <file>\n", argv[0]);
    return 2;
  }
  const std::pair<const char*, HashKind> kinds[] = {{"md5", HashKind::MD5},       {"sha1", HashKind::SHA1},
                                                    {"sha256", HashKind::SHA256}, {"sha512", HashKind::SHA512},
                                                    {"crc32", HashKind::CRC32},   {"blake3", HashKind::BLAKE3}};
  const HashKind* kind = nullptr;
  for (const auto& k : kinds)
    if (std::strcmp(argv[1], k.first) == 0) kind = &k.second;
  auto path = orv::sys::to_windows(argv[2]);
  if (!kind || !path) {
    std::fprintf(stderr, "unknown kind or path\n");
    return 2;
  }
  std::atomic<uint8_t> cancel{0};
  auto digest = orv::shell::hash_file(*path, *kind, cancel);
  if (!digest) {
    std::fprintf(stderr, "can't read %s\n", argv[2]);
    return 1;
  }
  std::printf("%s  %s\n", digest->c_str(), argv[2]);
  return 0;
}
