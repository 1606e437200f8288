#pragma once
// The literal keys and paths the framework shares. The preference keys among them are also in the
// game's table of stored keys.

#include <string>

#include "engine/core/application.h"

namespace framework {

struct GameConstants {
  static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
  static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
  static constexpr const char* NOTIFICATION_IDS = "NotificationIds";
  static constexpr const char* FB_PACKAGENAME = "com.facebook.katana";
  static constexpr const char* TWITTER_PACKAGENAME = "com.twitter.android";
  static constexpr const char* WHATSAPP_PACKAGENAME = "com.whatsapp";
  static constexpr const char* LOGIN_TYPE = "login_page_authetication_type";
  static constexpr const char* PLAYER_NAME = "player_name";
};

struct GameConstants_Quorvex {
  static constexpr const char* INSTALLCOUNT_INCREASE = GameConstants::INSTALLCOUNT_INCREASE;
  static constexpr const char* LANGUAGE_INDEX = GameConstants::LANGUAGE_INDEX;
  static constexpr const char* NOTIFICATION_IDS = GameConstants::NOTIFICATION_IDS;
  static constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
  static constexpr const char* PreviousAdPkg = "previous_pkg";

  // Asked of the data folder each time rather than fixed on first use: the folder is chosen when an
  // engine starts (--data-dir), and one process may run several engines, each over its own folder.
  static std::string LocalGameDataPath() {
    return engine::Application::persistentDataPath().string() + "/GameData.dat";
  }
};

}  // namespace framework
