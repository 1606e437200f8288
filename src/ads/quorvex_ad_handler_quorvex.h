#pragma once
// Keeps the house-ad picture ("quorvex_ad.jpg" in the data folder) fresh during the start-up:
// downloaded at most once a calendar day, and again as soon as the advertised game changes. It
// always ends by telling the hub that the launch ad may go on.

#include <memory>

#include "engine/core/coroutine.h"
#include "framework/handler_instance.h"

namespace engine {
class WebRequest;
}

namespace ads {

class QuorvexAdHandler_Quorvex : public framework::HandlerInstance<QuorvexAdHandler_Quorvex> {
 public:
  bool isIntialized = false;
  // Seconds the download may take, so a stalled server cannot hold the start-up; set in the scene.
  float downloadTimeOut = 10.0f;

  // Started by the hub when the first launch-ad source is the house ad.
  engine::Coroutine Initialize();
  void DownLoadAd();
  // Download completion; queues its work for the main thread.
  void OnAdDownLoadCompleted(const engine::WebRequest& request);

 private:
  engine::Coroutine Download(std::string link);
  void Ready();
};

}  // namespace ads
