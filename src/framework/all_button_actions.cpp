/*
 * Turns a button's name into one call: the video, rating and more-games names go through the
 * plugin hub and do nothing when there is none, while the two share names build a send intent here
 * and need no hub. Both shares carry the same static subject and body, so these must be set before
 * a share button is pressed.
 */
#include "framework/all_button_actions.h"

#include "framework/game_constants.h"
#include "framework/plugin_manager.h"
#include "platform/intent_launcher.h"

namespace framework {

void AllButtonActions::ButtonActions(const std::string& clickedbutton) {
  PluginManager* hub = PluginManager::Instance.get();
  if (clickedbutton == "FreeCoins") {
    if (hub) hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
  } else if (clickedbutton == "DoubleCoins") {
    if (hub) hub->ShowRewardedVideoAd(RewardType_Quorvex::DoubleReward);
  } else if (clickedbutton == "FShare") {
    IntentShare(GameConstants::FB_PACKAGENAME);
  } else if (clickedbutton == "NormalShare") {
    IntentShare("");
  } else if (clickedbutton == "Rate") {
    if (hub) hub->RateUS();
  } else if (clickedbutton == "MoreGames") {
    if (hub) hub->MoreGames();
  }
}

void AllButtonActions::IntentShare(const std::string& package) {
  platform::Intent intent;
  intent.action = platform::Intent::ACTION_SEND;
  intent.type = "text/plain";
  intent.package = package;
  intent.extras[platform::Intent::EXTRA_SUBJECT] = subject;
  intent.extras[platform::Intent::EXTRA_TEXT] = body;
  platform::IntentLauncher::StartActivity(intent);
}

}  // namespace framework
