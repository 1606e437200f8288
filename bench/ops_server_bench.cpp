// The operations server under load on loopback: 64 clients, each a thread with one kept-alive
// connection, against the server running in this process on a free port. For the trusted time
// and a per-game document: requests per second and latency (median, 99th percentile); for install
// counting the same, and whether every answered count is in the server's totals.
//
//   ops_server_bench [REQUESTS_PER_CLIENT]    (default 2000 for the GETs, a tenth of it for installs)

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ops-server/ops_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each client is one thread. The same number sizes the latency table, tells the start gate how
// many threads to wait for and multiplies the installs sent.
constexpr int kClients = 64;

// The sum of one load run over all clients. Only answers with status 200 are in answered and in
// the latencies; if there were none, the median and p99 stay 0.
struct Figures {
  int answered = 0;
  int failed = 0;
  double seconds = 0;
  double medianMs = 0, p99Ms = 0;
};

// Runs the clients against one path. They line up at a gate (ready, then go) so that starting the
// threads is not timed, and their latencies are merged and sorted once all have finished.
Figures Load(int port, const std::string& path, int perClient) {
  // One list per client, and each thread appends only to its own, so the lists need no lock. They
  // are read only after the joins.
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int> failed{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      latencies[c].reserve(perClient);
      ++ready;
      while (!go) std::this_thread::yield();
      for (int i = 0; i < perClient; ++i) {
        const auto start = Clock::now();
        const auto result = client.Get(path);
        const auto end = Clock::now();
        // A result that tests false had no HTTP answer at all. Either kind of failure is counted
        // but leaves no latency, so quick refusals cannot pull the median down.
        if (!result || result->status != 200) {
          ++failed;
          continue;
        }
        latencies[c].push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
    });
  }
  while (ready < kClients) std::this_thread::yield();
  // Taken before the gate opens, so no request can start ahead of the measured span.
  const auto start = Clock::now();
  go = true;
  for (auto& t : clients) t.join();
  Figures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  figures.answered = static_cast<int>(all.size());
  figures.failed = failed;
  if (!all.empty()) {
    figures.medianMs = all[all.size() / 2];
    // With 64 clients and 2000 requests each there are 128000 samples: the median is at index
    // 64000 and p99 at 126720.
    figures.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return figures;
}

void Print(const char* what, const Figures& f) {
  std::printf("%-34s %7d answered %4d failed  %9.0f requests/s  median %6.3f ms  p99 %7.3f ms\n", what, f.answered,
              f.failed, f.answered / f.seconds, f.medianMs, f.p99Ms);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, which the lower bound turns into one request per
  // client.
  const int perClient = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  std::string pattern = (std::filesystem::temp_directory_path() / "ops-bench-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so from here on pattern holds the real
  // folder name.
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path data = pattern;

  ops::ServerOptions options;
  // Port 0 lets the system choose a free one; the clients ask server->port() for the number it
  // chose.
  options.port = 0;
  options.data = data;
  std::atomic<long> logLines{0};
  std::string error;
  // The per-request log lines are made as always, then dropped.
  auto server = ops::OpsServer::Create(
      options, [&](const std::string&) { ++logLines; }, error);
  if (!server) {
    std::fprintf(stderr, "ops_server_bench: %s\n", error.c_str());
    return 1;
  }
  server->Start();
  std::printf("ops-server on 127.0.0.1:%d, %d clients, %d server threads\n", server->port(), kClients, options.threads);

  Print("GET /time.php", Load(server->port(), "/time.php", perClient));
  Print("GET /config/<game>/base.json",
        Load(server->port(), "/config/com.quorvex.highwaythrottle/base.json", perClient));

  // The default 2000 becomes 200 per client, 12800 in all; anything below 10 still sends one each.
  const int installsPerClient = std::max(1, perClient / 10);
  const Figures installs =
      Load(server->port(), "/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle", installsPerClient);
  Print("GET /gamedownload/installcount.php", installs);
  httplib::Client client("127.0.0.1", server->port());
  const auto stats = client.Get("/stats");
  // A game without an entry counts as 0. No answer from /stats gives -1, which can never equal the
  // number answered and so ends as a mismatch.
  const long counted =
      stats ? nlohmann::json::parse(stats->body)["installs"].value("com.quorvex.highwaythrottle", 0L) : -1;
  std::printf("installs: %d sent, %d answered, %ld counted: %s\n", kClients * installsPerClient, installs.answered,
              counted, counted == installs.answered ? "none lost" : "MISMATCH");

  server->Stop();
  std::filesystem::remove_all(data);
  // The exit status carries the install check, so a script can tell a lost count without reading
  // the output.
  return counted == installs.answered ? 0 : 1;
}
