#include "platform/stop_signals.h"

#include <signal.h>

namespace iron {

namespace {

volatile sig_atomic_t g_stop_signal = 0;
struct sigaction g_before_int {}, g_before_term {};

void on_stop(int signal) {
  if (g_stop_signal != 0) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  g_stop_signal = signal;
}

}  // namespace

StopSignals::StopSignals() {
  struct sigaction action {};
  action.sa_handler = on_stop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting on a pipe returns, and the script ends
  ::sigaction(SIGINT, &action, &g_before_int);
  ::sigaction(SIGTERM, &action, &g_before_term);
}

StopSignals::~StopSignals() {
  ::sigaction(SIGINT, &g_before_int, nullptr);
  ::sigaction(SIGTERM, &g_before_term, nullptr);
}

int stop_signal() { return g_stop_signal; }

}  // namespace iron
