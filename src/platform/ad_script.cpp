/*
 * Keeps forced endings in one queue per pair of network and ad kind, first in, first out, beside
 * the plain list of recorded calls.
 */
#include "platform/ad_script.h"

namespace platform {
namespace {

template <class T>
bool Take(std::map<std::pair<AdNetwork, AdKind>, std::deque<T>>& queues, AdNetwork network, AdKind kind, T& out) {
  const auto it = queues.find({network, kind});
  // A pair never forced has no queue, and a used-up queue stays in the map empty; both return
  // false and leave `out` untouched.
  if (it == queues.end() || it->second.empty()) return false;
  out = std::move(it->second.front());
  it->second.pop_front();
  return true;
}

}  // namespace

void AdScript::ForceLoad(AdNetwork network, AdKind kind, AdLoadAnswer answer) {
  loads_[{network, kind}].push_back(std::move(answer));
}

void AdScript::ForceShow(AdNetwork network, AdKind kind, AdViewEnd end) { shows_[{network, kind}].push_back(end); }

std::vector<std::string> AdScript::CallsTo(AdNetwork network) const {
  std::vector<std::string> out;
  for (const AdCall& c : calls_) {
    if (c.network == network) out.push_back(c.call);
  }
  return out;
}

bool AdScript::TakeLoad(AdNetwork network, AdKind kind, AdLoadAnswer& out) { return Take(loads_, network, kind, out); }

bool AdScript::TakeShow(AdNetwork network, AdKind kind, AdViewEnd& out) { return Take(shows_, network, kind, out); }

}  // namespace platform
