#pragma once
// The "framework" part of the run report: how the operations framework's start-up went.

#include <nlohmann/json.hpp>

namespace app {

// Empty when the run had no hub.
nlohmann::ordered_json FrameworkReport();
// The ads the run asked for, showed and rewarded; empty when the run had no hub.
nlohmann::ordered_json AdsReport();

}  // namespace app
