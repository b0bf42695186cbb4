/* The floor of the recycle benchmark: the freedesktop Trash steps for every
 * file of a folder, in one process and nothing else. Per file: its info file
 * ("[Trash Info]", the percent-encoded path, the deletion date) created with
 * O_EXCL, written and closed, then the file renamed into the trash without
 * replacing (a taken name gets "_2", "_3", ...), as a careful trash does.
 *   orv_bench_trash_floor <trash folder> <folder>
 * Prints "seconds <s>": the time from the first file to the last (reading
 * the folder's names is not timed, as the job gets its items ready-made). */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static void encode(const char* in, char* out) {
  static const char hex[] = "0123456789ABCDEF";
  for (; *in; ++in) {
    unsigned char c = (unsigned char)*in;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || strchr("-_.~/", c)) {
      *out++ = (char)c;
    } else {
      *out++ = '%';
      *out++ = hex[c >> 4];
      *out++ = hex[c & 15];
    }
  }
  *out = 0;
}

static int trash_one(const char* trash, const char* folder, const char* name, const char* date) {
  char path[8192], encoded[3 * 8192], record[4 * 8192], info[8192], target[8192], id[4096];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  struct stat st;
  if (lstat(path, &st) != 0) return -1;
  encode(path, encoded);
  int len = snprintf(record, sizeof record, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", encoded, date);
  for (int k = 1; k < 10000; ++k) {
    if (k == 1) snprintf(id, sizeof id, "%s", name);
    else snprintf(id, sizeof id, "%s_%d", name, k);
    snprintf(info, sizeof info, "%s/info/%s.trashinfo", trash, id);
    int fd = open(info, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    int ok = write(fd, record, (size_t)len) == len;
    if (close(fd) != 0 || !ok) {
      unlink(info);
      return -1;
    }
    snprintf(target, sizeof target, "%s/files/%s", trash, id);
    if (renameat2(AT_FDCWD, path, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    unlink(info);
    if (err != EEXIST) return -1;
  }
  return -1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s <trash folder> <folder>\n", argv[0]);
    return 2;
  }
  const char *trash = argv[1], *folder = argv[2];
  char sub[8192];
  snprintf(sub, sizeof sub, "%s/files", trash);
  mkdir(trash, 0700);
  mkdir(sub, 0700);
  snprintf(sub, sizeof sub, "%s/info", trash);
  mkdir(sub, 0700);
  DIR* dir = opendir(folder);
  if (!dir) {
    perror(folder);
    return 1;
  }
  size_t count = 0, room = 1024;
  char** names = malloc(room * sizeof *names);
  struct dirent* e;
  while ((e = readdir(dir))) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    if (count == room) names = realloc(names, (room *= 2) * sizeof *names);
    names[count++] = strdup(e->d_name);
  }
  closedir(dir);
  struct timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  time_t now = time(NULL);
  struct tm tm;
  localtime_r(&now, &tm);
  char date[32];
  strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
  size_t failed = 0;
  for (size_t i = 0; i < count; ++i)
    if (trash_one(trash, folder, names[i], date) != 0) ++failed;
  clock_gettime(CLOCK_MONOTONIC, &t1);
  printf("seconds %.6f\n", (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec) / 1e9);
  printf("trashed %zu, failed %zu\n", count - failed, failed);
  return failed ? 1 : 0;
}
