#pragma once
// String messages to a named object's registered methods. Post is safe from any thread; the
// message is delivered on the main thread at the start of the next frame.

#include <string>

namespace engine {

class Messages {
 public:
  static void Post(const std::string& objectName, const std::string& method, const std::string& argument = "");
  // Immediate delivery on the main thread (queued when called from another thread).
  static void Send(const std::string& objectName, const std::string& method, const std::string& argument = "");
};

}  // namespace engine
