/*
 * Makes endpoints misbehave on request. ParseFault reads a fault from text and FaultText turns it
 * back; FaultTable holds one fault per endpoint behind a mutex, and PlayFault acts it out on a
 * response. Its result tells the caller whether the response was taken over: after false, for no
 * fault or a slow one, the normal answer is still to be made.
 */
#include "ops-server/faults.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

namespace ops {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kDefaultOversizeMiB = 64;

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number, so "1.5x" and "" fail. from_chars also reads "inf" and
  // "nan", which is why finiteness is tested.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool SameAddress(const sockaddr_storage& address, const std::string& ip, int port) {
  char text[INET6_ADDRSTRLEN] = {};
  int found = -1;
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    found = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    found = ntohs(v6.sin6_port);
  } else {
    return false;
  }
  // The address is compared as text, so ip must be spelled the way inet_ntop writes it.
  return found == port && ip == text;
}

// httplib hands a handler no socket, so the request's connection is found among the process's
// descriptors by its two addresses and shut down under httplib, which then fails to answer and
// closes it as it would any broken connection.
void ShutDownConnection(const httplib::Request& request) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    const std::string name = entry.path().filename().string();
    // Entries in this folder are named by descriptor number.
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    sockaddr_storage local{}, remote{};
    socklen_t localLength = sizeof local, remoteLength = sizeof remote;
    // Descriptors that are not sockets fail here, and listening sockets fail the next call because
    // they have no peer.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteLength) != 0) continue;
    // Connections to the server can share the local address; only together with the remote one
    // does it pick out a single connection.
    if (SameAddress(local, request.local_addr, request.local_port) &&
        SameAddress(remote, request.remote_addr, request.remote_port)) {
      // Shut down but not closed: httplib still owns the descriptor, and closing it here would let
      // its number be reused under httplib.
      shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}

// count must be at least 1, because the first byte is replaced below.
std::string RandomBytes(std::size_t count) {
  std::random_device seed;
  std::mt19937 random(seed());
  // The standard does not allow this distribution on character types, so it draws ints that are
  // narrowed below.
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  // A first byte above ASCII: the body can never pass for a document, a time or a page.
  bytes[0] = static_cast<char>(0x80 | byte(random));
  return bytes;
}

}  // namespace

// Reads "kind" or "kind:argument". "slow:1.5" waits 1.5 seconds and "oversize:2" means 2097152
// bytes, while "oversize" alone takes the default of 64 MiB. "slow" without a number gives none.
std::optional<Fault> ParseFault(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string_view kind = text.substr(0, colon);
  const std::optional<std::string_view> argument =
      colon == std::string_view::npos ? std::nullopt : std::optional(text.substr(colon + 1));
  Fault fault;
  if (kind == "slow") {
    const auto seconds = argument ? ParseNumber(*argument) : std::nullopt;
    if (!seconds || *seconds < 0 || *seconds > 3600) return std::nullopt;
    fault.kind = Fault::Kind::Slow;
    fault.seconds = *seconds;
    return fault;
  }
  if (kind == "oversize") {
    const auto mib = argument ? ParseNumber(*argument) : std::optional<double>(kDefaultOversizeMiB);
    // Whole MiB only, so "oversize:1.5" is refused and FaultText can give the size back exactly.
    if (!mib || *mib < 1 || *mib > 4096 || std::floor(*mib) != *mib) return std::nullopt;
    fault.kind = Fault::Kind::Oversize;
    fault.bytes = static_cast<std::size_t>(*mib) * kMiB;
    return fault;
  }
  // The kinds below take no argument; "down:1" is refused, and so is "down:".
  if (argument) return std::nullopt;
  if (kind == "none")
    fault.kind = Fault::Kind::None;
  else if (kind == "down")
    fault.kind = Fault::Kind::Down;
  else if (kind == "500")
    fault.kind = Fault::Kind::Status500;
  else if (kind == "garbage")
    fault.kind = Fault::Kind::Garbage;
  else if (kind == "truncated")
    fault.kind = Fault::Kind::Truncated;
  else
    return std::nullopt;
  return fault;
}

std::string FaultText(const Fault& fault) {
  switch (fault.kind) {
    case Fault::Kind::None:
      return "none";
    case Fault::Kind::Down:
      return "down";
    case Fault::Kind::Status500:
      return "500";
    case Fault::Kind::Slow: {
      char buffer[32];
      // to_chars writes the shortest text that reads back as the same number, so 1.5 gives
      // "slow:1.5", and 32 characters are enough for any double.
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, fault.seconds).ptr;
      return "slow:" + std::string(buffer, end);
    }
    case Fault::Kind::Garbage:
      return "garbage";
    case Fault::Kind::Oversize:
      return "oversize:" + std::to_string(fault.bytes / kMiB);
    case Fault::Kind::Truncated:
      return "truncated";
  }
  return "none";
}

void FaultTable::Set(Endpoint endpoint, const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_[static_cast<std::size_t>(endpoint)] = fault;
}

// Returns a copy, so a caller can play a long fault without holding the lock.
Fault FaultTable::Get(Endpoint endpoint) const {
  std::lock_guard lock(mutex_);
  return faults_[static_cast<std::size_t>(endpoint)];
}

bool PlayFault(const Fault& fault, const httplib::Request& request, httplib::Response& response,
               std::string_view contentType, const std::function<bool(double seconds)>& sleep) {
  const std::string type(contentType);
  switch (fault.kind) {
    case Fault::Kind::None:
      return false;
    case Fault::Kind::Slow:
      sleep(fault.seconds);
      return false;
    case Fault::Kind::Down:
      ShutDownConnection(request);
      // The client does not see this status, as its connection is already shut down.
      response.status = 200;
      return true;
    case Fault::Kind::Status500:
      response.status = 500;
      response.set_content("internal error\n", "text/plain");
      return true;
    case Fault::Kind::Garbage:
      response.status = 200;
      response.set_content(RandomBytes(4096), type);
      return true;
    case Fault::Kind::Oversize: {
      response.status = 200;
      // One block of 64 KiB is sent again and again, so 64 MiB takes 1024 full writes without ever
      // being held in memory. It is shared because the provider runs after PlayFault has returned.
      auto chunk = std::make_shared<std::string>(64 * 1024, ' ');
      response.set_content_provider(fault.bytes, type,
                                    [chunk](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                      // The remaining length caps the last write, so the body ends
                                      // exactly at fault.bytes.
                                      return sink.write(chunk->data(), std::min(length, chunk->size()));
                                    });
      return true;
    }
    case Fault::Kind::Truncated: {
      response.status = 200;
      auto body = std::make_shared<std::string>(RandomBytes(1024));
      // Announces 4096 bytes while only 1024 exist, so the client is left waiting for the other
      // 3072 when the connection closes.
      response.set_content_provider(body->size() * 4, type,
                                    [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      // The first part, then a failed write: httplib gives up and closes the
                                      // connection.
                                      if (offset >= body->size()) return false;
                                      // Starts at offset, so a body sent in several pieces goes on
                                      // where the last one ended.
                                      return sink.write(body->data() + offset, body->size() - offset);
                                    });
      return true;
    }
  }
  return false;
}

}  // namespace ops
