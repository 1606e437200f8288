#pragma once
// What a rewarded video is watched for; the hub keeps it until the reward is granted.

namespace framework {

enum class RewardType_Quorvex {
  Revive = 0,
  DoubleReward = 1,
  Hammer = 2,
  Coins = 3,
  WatchToResume = 4,
  None = 5,
};

}  // namespace framework
