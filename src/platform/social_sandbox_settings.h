#pragma once
// How the two sandbox social networks behave, from "social-sandbox.json": the data folder's copy
// read over the packed one in the assets, which is read over the built-in values:
//
//   {"facebook": {"userName": "Sam Rider", "pictureUrl": "http://127.0.0.1:47780/pictures/rider.png",
//                 "login": "ask", "share": "ask", "latencySeconds": 0.4, "thread": "worker",
//                 "graphError": "", "nameAnswer": "", "pictureAnswer": ""},
//    "twitter": {"userName": "sam_rides", "login": "ask", ...}}
//
// login: "ask" lets the player choose in the login dialog (headless runs accept), "accept",
// "refuse" or "cancel" press that choice for them. share: "ask" (headless runs post), "posted",
// "cancel", or "fail" (answers with an error and shows no dialog). thread: "worker" answers from the
// network's own thread, as the phone's SDKs do; "main" at the start of a frame. graphError: every
// graph request answers with that error. nameAnswer / pictureAnswer: the raw text of that graph
// answer instead of the one built from userName / pictureUrl (a network that answers strangely).
// A key left out keeps the value below it; a damaged file gives one error line and is not used.

#include <filesystem>
#include <string>
#include <utility>

#include "engine/serial/json_record.h"

namespace platform {

struct SocialNetworkBehaviour {
  std::string userName;
  std::string pictureUrl;
  std::string login = "ask";
  std::string share = "ask";
  double latencySeconds = 0.4;
  std::string thread = "worker";
  std::string graphError;
  std::string nameAnswer;
  std::string pictureAnswer;
  HT_RECORD(userName, pictureUrl, login, share, latencySeconds, thread, graphError, nameAnswer, pictureAnswer)
};

struct SocialSandboxSettings {
  static SocialNetworkBehaviour Player(std::string userName) {
    SocialNetworkBehaviour network;
    network.userName = std::move(userName);
    return network;
  }

  static constexpr const char* kFileName = "social-sandbox.json";

  SocialNetworkBehaviour facebook = Player("Sam Rider");
  SocialNetworkBehaviour twitter = Player("sam_rides");
  HT_RECORD(facebook, twitter)

  // Words it does not know, and latencies outside 0..60 s, fall back to the default with a line
  // naming them.
  static SocialSandboxSettings Load(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir);
};

}  // namespace platform
