#include "ads/quorvex_ad_handler_quorvex.h"

#include "ads/house_ad.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/store/player_prefs.h"
#include "framework/game_constants.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "platform/network_reachability.h"

namespace ads {
namespace {

using engine::PlayerPrefs;
using framework::GameConstants_Quorvex;

constexpr size_t kMaxPictureBytes = 4u << 20;

}  // namespace

engine::Coroutine QuorvexAdHandler_Quorvex::Initialize() {
  const std::string package = house_ad::PackageName();
  const bool samePackage = PlayerPrefs::HasKey(GameConstants_Quorvex::PreviousAdPkg) &&
                           PlayerPrefs::GetString(GameConstants_Quorvex::PreviousAdPkg) == package;
  if (samePackage && PlayerPrefs::HasKey(GameConstants_Quorvex::MENUAD_DOWNLOADED)) {
    const auto last = house_ad::ParseDayStamp(PlayerPrefs::GetString(GameConstants_Quorvex::MENUAD_DOWNLOADED));
    // A stamp that cannot be read back counts as old, so the picture is simply fetched again.
    if (!last) engine::Log::Error("The house ad's last download day cannot be read; the picture is fetched again");
    const double days =
        last ? std::chrono::duration<double, std::ratio<86400>>(house_ad::Today() - *last).count() : 1.0;
    // A day still to come was stamped by a clock running ahead; waiting for it could keep an old
    // picture for years, so it counts as old too.
    if (days >= 1.0 || days < 0.0) {
      DownLoadAd();
    } else {
      Ready();
    }
  } else {
    DownLoadAd();
  }
  co_await engine::WaitForNextFrame{};
}

void QuorvexAdHandler_Quorvex::DownLoadAd() {
  if (platform::NetworkReachability::Current() == platform::NetworkReachability::State::NotReachable) {
    Ready();
    return;
  }
  // The address stays as configured: a plain-http copy of a secure link would let anyone on the
  // way swap the picture, so secure links keep their TLS.
  const std::string link = house_ad::PictureLink();
  if (!link.starts_with("https://") && !link.starts_with("http://")) {
    engine::Log::Error("The house ad's picture address '" + link +
                       "' is not a web address; the cached picture is kept");
    Ready();
    return;
  }
  StartCoroutine(Download(link));
}

engine::Coroutine QuorvexAdHandler_Quorvex::Download(std::string link) {
  engine::RequestOptions options;
  options.timeoutSeconds = downloadTimeOut;
  options.maxBodyBytes = kMaxPictureBytes;
  auto request = engine::WebRequest::Download(link, house_ad::PictureFile(), options);
  co_await request;
  OnAdDownLoadCompleted(*request);
}

void QuorvexAdHandler_Quorvex::OnAdDownLoadCompleted(const engine::WebRequest& request) {
  if (request.isError()) {
    // Nothing is stored, so the next start tries again; the launch ad goes on with whatever
    // picture is cached rather than waiting for a notice that will never come.
    engine::Log::Error("The house ad's picture could not be downloaded: " + request.error());
    engine::Ref<QuorvexAdHandler_Quorvex> self(this);
    framework::MainThread::Call([self] {
      if (self && framework::PluginManager::Instance) framework::PluginManager::Instance->OnQuorvexAdLoaded();
    });
    return;
  }
  engine::Ref<QuorvexAdHandler_Quorvex> self(this);
  framework::MainThread::Call([self] {
    if (!self) return;
    PlayerPrefs::SetString(GameConstants_Quorvex::MENUAD_DOWNLOADED, house_ad::DayStamp(house_ad::Today()));
    PlayerPrefs::SetString(GameConstants_Quorvex::PreviousAdPkg, house_ad::PackageName());
    self->Ready();
  });
}

void QuorvexAdHandler_Quorvex::Ready() {
  isIntialized = true;
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->OnQuorvexAdLoaded();
}

}  // namespace ads
