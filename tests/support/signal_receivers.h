// How many connections a signal of an object has: QObject's own count, which
// it keeps to itself and its kind.
#pragma once
#include <QObject>

namespace orv::test {

struct SignalReceivers : QObject {
  static int of(const QObject* sender, const char* signal) {
    int (QObject::*count)(const char*) const = &SignalReceivers::receivers;
    return (sender->*count)(signal);
  }
};

}  // namespace orv::test
