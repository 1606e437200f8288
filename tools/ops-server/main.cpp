// ops-server: the reference server for the framework's web endpoints (see ops_server.h).

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ops-server/ops_server.h"

int main(int argc, char** argv) {
  const ops::ParsedOptions parsed = ops::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::cout << ops::kUsage;
    return 0;
  }
  if (!parsed.options) {
    std::cerr << "ops-server: " << parsed.error << "\n";
    return 2;
  }

  // Interrupts are taken by one thread that stops the server; every other thread, the request
  // threads included, inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::mutex logMutex;
  const auto log = [&logMutex](const std::string& line) {
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
  };

  std::string error;
  const auto server = ops::OpsServer::Create(*parsed.options, log, error);
  if (!server) {
    std::cerr << "ops-server: " << error << "\n";
    return 1;
  }
  std::printf("port %d\n", server->port());
  std::fflush(stdout);
  log("ops-server: serving " + server->baseUrl() + " from " + parsed.options->data.string());

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server->Stop();
  });
  server->Run();
  // Run also ends without a signal when listening fails; wake the stopper either way.
  kill(getpid(), SIGTERM);
  stopper.join();
  log("ops-server: stopped");
  return 0;
}
