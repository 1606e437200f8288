/*
 * Forwards each notice to the engine overlay, which draws the toast.
 */
#include "framework/native_toast.h"

#include "engine/overlay/overlay.h"

namespace framework {

void NativeToast::Show(const std::string& text) { engine::Overlay::Get().ShowToast(text); }

}  // namespace framework
