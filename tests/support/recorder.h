#pragma once
// A component that writes every lifecycle call it gets into a shared journal, so tests can compare
// the order of calls with what the frame loop promises.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace testing_support {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
  // Only the lines of one kind of call, e.g. Filter("Update").
  std::vector<std::string> Filter(const std::string& what) const {
    std::vector<std::string> out;
    for (auto& l : lines) {
      if (l.size() > what.size() && l.compare(l.size() - what.size(), what.size(), what) == 0 &&
          l[l.size() - what.size() - 1] == '.')
        out.push_back(l);
    }
    return out;
  }
};

class Recorder : public engine::Component {
 public:
  explicit Recorder(Journal* j) : journal(j) {}
  Journal* journal;
  std::function<void(Recorder&)> onAwake, onStart, onUpdate, onFixedUpdate, onLateUpdate;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", nullptr); }
  void Start() override { Note("Start", onStart); }
  void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", nullptr); }
  void OnDestroy() override { Note("OnDestroy", nullptr); }

 private:
  void Note(const char* what, const std::function<void(Recorder&)>& then) {
    if (journal) journal->Add(gameObject()->name, what);
    if (then) then(*this);
  }
};

// Creates an object with a Recorder writing into `journal`.
inline Recorder* MakeRecorded(const std::string& name, Journal& journal, engine::Transform* parent = nullptr) {
  engine::GameObject* go = parent ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
  return go->AddComponent<Recorder>(&journal);
}

}  // namespace testing_support
