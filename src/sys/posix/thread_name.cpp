/*
 * Names the calling thread, cut to the 15 bytes Linux allows before the terminator, or gives it
 * idle scheduling.
 */
#include "sys/thread_name.h"

#include <pthread.h>
#include <sched.h>

#include <string>

namespace orv::sys {

void set_thread_name(std::string_view name) {
  std::string cut(name.substr(0, 15));
  pthread_setname_np(pthread_self(), cut.c_str());
}

void set_thread_idle_priority() {
  sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
}

}  // namespace orv::sys
