#pragma once
// The application a native share is aimed at; callers pass these integer values.

namespace framework {

enum class NativeShare { FACEBOOK = 0, TWITTER = 1, WHATSAPP = 2, INSTAGRAM = 3, COMMON = 4 };

}  // namespace framework
