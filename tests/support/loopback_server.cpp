/*
 * Runs an httplib server on a thread of its own and holds the constructor back until requests can
 * be accepted. Both constructors end in Start, which binds the port, launches the thread and waits
 * for the accept loop. The destructor goes the other way: it wakes handlers waiting in Sleep,
 * stops the server, then joins the thread.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) { Start(); }

LoopbackServer::LoopbackServer(const std::string& certificateFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())), scheme_("https") {
  if (!server_->is_valid()) throw std::runtime_error("LoopbackServer: the TLS certificate or key was refused");
  Start();
}

void LoopbackServer::Start() {
  // One request per connection: an idle kept-alive client would otherwise hold stop() for seconds.
  server_->set_keep_alive_max_count(1);
  // Bound before the thread starts, so `port_` is settled by the time url() can be called.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("LoopbackServer: could not bind a port on 127.0.0.1");
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    // Set however listening ends, so a failed start breaks the wait below instead of leaving it
    // spinning.
    ended_ = true;
  });
  // stop() is ignored until the accept loop runs, so the destructor must not come before it.
  while (!server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (ended_) {
    // A throwing constructor never reaches the destructor, and destroying a joinable std::thread
    // ends the process, so it is joined here.
    thread_.join();
    throw std::runtime_error("LoopbackServer: the server did not start");
  }
}

LoopbackServer::~LoopbackServer() {
  {
    // Taken so that a handler between testing `stopping_` and going to sleep cannot miss the
    // wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackServer::Sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // wait_for returns the predicate's last value, true when stopping, hence the negation. Once
  // shutdown has begun, a new call returns false at once.
  return !stopped_.wait_for(lock, duration, [this] { return stopping_; });
}

int LoopbackServer::FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("LoopbackServer: no socket for a free port");
  // The port stays 0, which lets the system pick a free one; getsockname then tells which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  if (!ok) throw std::runtime_error("LoopbackServer: could not find a free port");
  // Bound but never listened on, then closed: connections to it are refused.
  return ntohs(address.sin_port);
}

}  // namespace testing_support
