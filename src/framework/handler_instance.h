#pragma once
// The framework's handlers are components of the persistent "PluginManager" object, each reached
// through its class-wide Instance, set when the component is created and cleared when it goes.
// Callers test Instance for presence and skip the call without it.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace framework {

template <class T>
class HandlerInstance : public engine::Component {
 public:
  static inline engine::Ref<T> Instance;

  void Awake() override { Instance = static_cast<T*>(this); }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
};

}  // namespace framework
